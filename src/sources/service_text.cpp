#include "sources/service_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "model/utf8.h"

namespace loomhaven::sources {

namespace {

// The value of `key` inside a mention's braces: up to the next ",name:" or the end.
std::string_view mention_field(std::string_view inside, std::string_view key) {
  std::size_t at = 0;
  while (at < inside.size()) {
    const std::size_t colon = inside.find(':', at);
    if (colon == std::string_view::npos) return {};
    const std::string_view name = inside.substr(at, colon - at);
    // The value runs to the next "," that starts another "name:".
    std::size_t end = colon + 1;
    for (;;) {
      end = inside.find(',', end);
      if (end == std::string_view::npos) break;
      const std::size_t next_colon = inside.find(':', end + 1);
      const std::size_t next_comma = inside.find(',', end + 1);
      if (next_colon != std::string_view::npos && next_colon < next_comma) {
        const std::string_view next_name = inside.substr(end + 1, next_colon - end - 1);
        bool plain = !next_name.empty();
        for (const char c : next_name) plain = plain && ((c >= 'a' && c <= 'z') || c == '_');
        if (plain) break;
      }
      ++end;
    }
    const std::string_view value =
        inside.substr(colon + 1, (end == std::string_view::npos ? inside.size() : end) - colon - 1);
    if (name == key) return value;
    if (end == std::string_view::npos) return {};
    at = end + 1;
  }
  return {};
}

bool is_character(std::uint32_t c) {
  return c != 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The character a reference "&...;" stands for, appended; false for one not known.
bool decode_reference(std::string_view name, std::string& out) {
  if (name.starts_with('#')) {
    std::uint32_t c = 0;
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), c, hex ? 16 : 10);
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || digits.empty() ||
        !is_character(c)) {
      return false;
    }
    utf8::append(out, static_cast<char32_t>(c));
    return true;
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> named{{
      {"amp", "&"},
      {"lt", "<"},
      {"gt", ">"},
      {"quot", "\""},
      {"apos", "'"},
      {"nbsp", " "},
  }};
  for (const auto& [key, text] : named) {
    if (name == key) {
      out += text;
      return true;
    }
  }
  return false;
}

// The tag's name in lower case: "br" of "<br/>", "p" of "</p>".
std::string tag_name(std::string_view tag) {
  std::size_t i = 0;
  if (i < tag.size() && tag[i] == '/') ++i;
  std::string name;
  while (i < tag.size() && ((tag[i] >= 'a' && tag[i] <= 'z') || (tag[i] >= 'A' && tag[i] <= 'Z') ||
                            (tag[i] >= '0' && tag[i] <= '9'))) {
    name += (tag[i] >= 'A' && tag[i] <= 'Z') ? static_cast<char>(tag[i] - 'A' + 'a') : tag[i];
    ++i;
  }
  return name;
}

}  // namespace

std::string plain_mentions(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find("@{", at);
    if (start == std::string_view::npos) break;
    const std::size_t close = text.find('}', start + 2);
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(start + 2, close - start - 2);
    std::string_view shown = mention_field(inside, "nick");
    if (shown.empty()) shown = mention_field(inside, "uin");
    out.append(text.substr(at, start - at));
    if (shown.empty()) {
      out.append(text.substr(start, close + 1 - start));
    } else {
      out += '@';
      out.append(shown);
    }
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

std::string plain_from_html(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    // As in HTML, "<" opens a tag only before a letter, "/" or "!": "1 < 2" is text.
    const char next = i + 1 < html.size() ? html[i + 1] : '\0';
    const bool opens_tag =
        (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!';
    if (c == '<' && opens_tag) {
      const std::size_t end = html.find('>', i + 1);
      if (end == std::string_view::npos) {
        // Not a tag after all: the rest is text.
        out.append(html.substr(i));
        break;
      }
      const std::string_view tag = html.substr(i + 1, end - i - 1);
      const std::string name = tag_name(tag);
      const bool closing = !tag.empty() && tag.front() == '/';
      if (name == "br" || (closing && (name == "p" || name == "div"))) out += '\n';
      i = end + 1;
    } else if (c == '&') {
      const std::size_t end = html.find(';', i + 1);
      if (end != std::string_view::npos && end - i <= 12 &&
          decode_reference(html.substr(i + 1, end - i - 1), out)) {
        i = end + 1;
      } else {
        out += c;
        ++i;
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace loomhaven::sources
