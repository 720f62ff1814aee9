/*
 * Parses HTML with gumbo into a tree held by an arena, then searches that tree by tag, exact class
 * string, attribute or text. Nodes and attribute values handed out point into the arena, so they
 * hold only while their Document lives; text_of returns a copy. The searches share one stack-based
 * walk, and a visitor's return value says whether it goes on.
 */
#include "harvest/html_document.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace loomhaven::html {

// A bump allocator: gumbo's frees are ignored and the whole arena goes at once.
// Gumbo grows its buffers by doubling, so what the ignored frees waste stays within a
// small multiple of the page's size.
struct Document::Arena {
  static constexpr std::size_t chunk_size = std::size_t{64} * 1024;
  static constexpr std::size_t alignment = alignof(std::max_align_t);

  std::vector<void*> blocks;
  char* cursor = nullptr;
  std::size_t left = 0;
  std::size_t total = 0;

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (void* block : blocks) std::free(block);
  }

  void* allocate(std::size_t size) {
    // Rounds up to a multiple of the alignment, so the cursor stays aligned for any type: with an
    // alignment of 16, 20 bytes become 32. A request for zero bytes still takes one unit and gets
    // an address of its own.
    size = (size + alignment - 1) / alignment * alignment;
    if (size == 0) size = alignment;
    if (size > left) {
      // A request above 16 KiB that does not fit gets its own block, and the current chunk stays
      // in use. A smaller one opens a new chunk and gives up a tail of less than 16 KiB.
      if (size > chunk_size / 4) return own_block(size);
      cursor = static_cast<char*>(own_block(chunk_size));
      left = chunk_size;
    }
    void* result = cursor;
    cursor += size;
    left -= size;
    return result;
  }

  void* own_block(std::size_t size) {
    // Room for the pointer is made before malloc, so push_back cannot throw and leak the new
    // block.
    blocks.reserve(blocks.size() + 1);
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    blocks.push_back(block);
    total += size;
    return block;
  }

  static void* allocate_for_gumbo(void* userdata, std::size_t size) {
    // Gumbo cannot take an exception through its C frames; a failed allocation ends the
    // process as gumbo's own malloc would.
    try {
      return static_cast<Arena*>(userdata)->allocate(size);
    } catch (const std::bad_alloc&) {
      std::abort();
    }
  }
  static void ignore_free(void* /*userdata*/, void* /*ptr*/) {}
};

Document::Document(std::string_view html) : arena_(std::make_unique<Arena>()) {
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &Arena::allocate_for_gumbo;
  options.deallocator = &Arena::ignore_free;
  options.userdata = arena_.get();
  // The feed is never valid HTML; keeping its parse errors would only cost memory.
  options.max_errors = 0;
  output_ = gumbo_parse_with_options(&options, html.data(), html.size());
}

// The arena's destructor frees the tree; gumbo_destroy_output would walk it
// recursively for nothing.
Document::~Document() = default;

const GumboNode* Document::root() const { return output_->document; }

std::size_t Document::arena_bytes() const { return arena_->total; }

bool has_class_string(const GumboNode* element, std::string_view class_string) {
  const auto value = attribute(element, "class");
  if (!value) return false;
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
  };
  // For "a b", the value " a  b " accounts for 1, 2, then 3 bytes and matches. "a" stops at 1 of
  // 3, and "a b c" fails at the third name because nothing is left to match. Order counts: "b a"
  // fails at once.
  std::size_t matched = 0;  // bytes of class_string accounted for
  std::size_t pos = 0;
  bool first = true;
  while (true) {
    while (pos < value->size() && is_space((*value)[pos])) ++pos;
    if (pos == value->size()) break;
    std::size_t end = pos;
    while (end < value->size() && !is_space((*value)[end])) ++end;
    if (!first) {
      if (matched == class_string.size() || class_string[matched] != ' ') return false;
      ++matched;
    }
    const std::string_view name = value->substr(pos, end - pos);
    // substr shortens at the end of class_string, so a longer name compares unequal instead of
    // reading past it.
    if (class_string.substr(matched, name.size()) != name) return false;
    matched += name.size();
    first = false;
    pos = end;
  }
  return matched == class_string.size();
}

bool ElementQuery::matches(const GumboNode* node) const {
  // Reads the element member of the node's union without checking its type, so the caller must
  // pass an element or template node, as for_each_descendant_element does.
  return node->v.element.tag == tag && has_class_string(node, class_string);
}

std::optional<std::string_view> attribute(const GumboNode* element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element->v.element.attributes, name);
  if (found == nullptr) return std::nullopt;
  return std::string_view(found->value);
}

const GumboNode* first_descendant(const GumboNode* node, const ElementQuery& query) {
  const GumboNode* found = nullptr;
  for_each_descendant_element(node, [&](const GumboNode* element) {
    if (!query.matches(element)) return true;
    found = element;
    return false;
  });
  return found;
}

const GumboNode* first_descendant(const GumboNode* node, GumboTag tag) {
  const GumboNode* found = nullptr;
  for_each_descendant_element(node, [&](const GumboNode* element) {
    if (element->v.element.tag != tag) return true;
    found = element;
    return false;
  });
  return found;
}

std::vector<const GumboNode*> all_descendants(const GumboNode* node, const ElementQuery& query) {
  std::vector<const GumboNode*> found;
  for_each_descendant_element(node, [&](const GumboNode* element) {
    if (query.matches(element)) found.push_back(element);
    return true;
  });
  return found;
}

std::string text_of(const GumboNode* node) {
  std::string text;
  std::vector<const GumboNode*> stack;
  // Children go on in reverse, so the first is popped first and its own children come before its
  // siblings: document order.
  detail::push_children_reversed(stack, node);
  while (!stack.empty()) {
    const GumboNode* current = stack.back();
    stack.pop_back();
    switch (current->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE:
        text += current->v.text.text;
        break;
      default:
        // Comments have no children to push, so they add nothing to the text.
        detail::push_children_reversed(stack, current);
    }
  }
  return text;
}

}  // namespace loomhaven::html
