// A parsed page of HTML (gumbo) and the few lookups the feed parser needs: exact
// class-string matching, first and all matching descendants, and element text.
// Every walk is iterative, so a deeply nested page cannot exhaust the stack.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loomhaven::html {

// Owns everything gumbo allocated for one page. The nodes live in an arena that is
// released at once: freeing gumbo's tree node by node recurses once per level.
class Document {
 public:
  explicit Document(std::string_view html);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const GumboNode* root() const;
  // Bytes the parse took from the arena (for the benchmark's memory figures).
  std::size_t arena_bytes() const;

 private:
  struct Arena;
  std::unique_ptr<Arena> arena_;
  GumboOutput* output_ = nullptr;
};

struct ElementQuery {
  GumboTag tag;
  std::string_view class_string;  // already normalised: single blanks, none at the ends

  bool matches(const GumboNode* node) const;
};

// Whether the element's "class" attribute, split on ASCII white space and joined by
// single blanks, equals `class_string`.
bool has_class_string(const GumboNode* element, std::string_view class_string);

// The value of an attribute, or nothing when the element has none of that name.
std::optional<std::string_view> attribute(const GumboNode* element, const char* name);

// The first descendant element of `node` (not `node` itself) in document order that
// matches, or null.
const GumboNode* first_descendant(const GumboNode* node, const ElementQuery& query);
const GumboNode* first_descendant(const GumboNode* node, GumboTag tag);

// Every descendant element that matches, in document order.
std::vector<const GumboNode*> all_descendants(const GumboNode* node, const ElementQuery& query);

// The concatenation of every descendant text node, character references decoded.
std::string text_of(const GumboNode* node);

namespace detail {
inline const GumboVector* children_of(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
      return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      return &node->v.element.children;
    default:
      return nullptr;
  }
}

inline void push_children_reversed(std::vector<const GumboNode*>& stack, const GumboNode* node) {
  const GumboVector* children = children_of(node);
  if (children == nullptr) return;
  for (unsigned int i = children->length; i > 0; --i) {
    stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
  }
}
}  // namespace detail

// Calls `visit` for each descendant element of `node` in document order until it
// returns false.
template <typename Visit>
void for_each_descendant_element(const GumboNode* node, Visit&& visit) {
  std::vector<const GumboNode*> stack;
  detail::push_children_reversed(stack, node);
  while (!stack.empty()) {
    const GumboNode* current = stack.back();
    stack.pop_back();
    if (current->type != GUMBO_NODE_ELEMENT && current->type != GUMBO_NODE_TEMPLATE) continue;
    if (!visit(current)) return;
    detail::push_children_reversed(stack, current);
  }
}

}  // namespace loomhaven::html
