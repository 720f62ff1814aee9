// A page of the offline site parsed by gumbo, as a browser would read it, with the few
// look-ups the site's tests need: elements by tag and class, attributes, text content.
#pragma once

#include <gumbo.h>

#include <memory>
#include <string>
#include <vector>

namespace loomhaven::site::testing {

class ParsedPage {
 public:
  explicit ParsedPage(const std::string& html)
      : html_(html),
        output_(gumbo_parse_with_options(&kGumboDefaultOptions, html_.c_str(), html_.size()),
                [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); }) {}

  // Every element with the tag (and, when given, the class among its classes), in
  // document order.
  std::vector<const GumboNode*> all(GumboTag tag, const std::string& cls = {}) const {
    std::vector<const GumboNode*> found;
    collect(output_->root, tag, cls, found);
    return found;
  }

  // SVG elements that gumbo knows no tag for ("rect"), by their name as written.
  std::vector<const GumboNode*> all_svg(const std::string& name, const std::string& cls) const {
    std::vector<const GumboNode*> found;
    for_each_element(output_->root, [&](const GumboNode* n) {
      if (n->v.element.tag_namespace != GUMBO_NAMESPACE_SVG) return;
      const GumboStringPiece& written = n->v.element.original_tag;
      const std::string opening(written.data, written.length);
      const std::string prefix = "<" + name;
      if (opening.rfind(prefix, 0) == 0 && opening.size() > prefix.size() &&
          (opening[prefix.size()] == ' ' || opening[prefix.size()] == '>') && has_class(n, cls)) {
        found.push_back(n);
      }
    });
    return found;
  }

  static std::string attr(const GumboNode* node, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a == nullptr ? std::string{} : a->value;
  }
  static bool has_attr(const GumboNode* node, const char* name) {
    return gumbo_get_attribute(&node->v.element.attributes, name) != nullptr;
  }

  // The text of the node and everything below it, as textContent gives it.
  static std::string text(const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
      return node->v.text.text;
    }
    if (node->type != GUMBO_NODE_ELEMENT) return {};
    std::string out;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      out += text(static_cast<const GumboNode*>(children.data[i]));
    }
    return out;
  }

  // Every attribute value of every element: what a browser may load or follow.
  std::vector<std::string> all_attribute_values(const char* name) const {
    std::vector<std::string> values;
    for_each_element(output_->root, [&](const GumboNode* n) {
      if (has_attr(n, name)) values.push_back(attr(n, name));
    });
    return values;
  }

  template <typename F>
  static void for_each_element(const GumboNode* node, const F& f) {
    if (node->type != GUMBO_NODE_ELEMENT) return;
    f(node);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      for_each_element(static_cast<const GumboNode*>(children.data[i]), f);
    }
  }

  const GumboNode* root() const { return output_->root; }

 private:
  static bool has_class(const GumboNode* node, const std::string& cls) {
    const std::string classes = " " + attr(node, "class") + " ";
    return classes.find(" " + cls + " ") != std::string::npos;
  }

  static void collect(const GumboNode* node, GumboTag tag, const std::string& cls,
                      std::vector<const GumboNode*>& found) {
    for_each_element(node, [&](const GumboNode* n) {
      if (n->v.element.tag == tag && (cls.empty() || has_class(n, cls))) found.push_back(n);
    });
  }

  std::string html_;
  std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output_;
};

}  // namespace loomhaven::site::testing
