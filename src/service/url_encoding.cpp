/*
 * Writes query pairs onto an address: with_query finds where they belong, encode_query joins them,
 * and percent_encode makes each key and value harmless to the "&" and "=" around them.
 */
#include "service/url_encoding.h"

namespace loomhaven {

namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Plain char may be signed: a byte such as 0xE4 would turn negative, and the shift below would
    // index before the table. As unsigned it gives "%E4".
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0x0F]);
    }
  }
  return out;
}

std::string encode_query(const QueryList& query) {
  std::string out;
  for (const auto& [key, value] : query) {
    if (!out.empty()) out.push_back('&');
    out += percent_encode(key);
    out.push_back('=');
    out += percent_encode(value);
  }
  return out;
}

std::string with_query(std::string_view url, const QueryList& query) {
  std::string out{url};
  if (query.empty()) return out;
  // A fragment never goes over the wire; the pairs belong before it.
  std::string fragment;
  if (const auto hash = out.find('#'); hash != std::string::npos) {
    fragment = out.substr(hash);
    out.erase(hash);
  }
  // "a?x=1" needs an "&" first, while "a?" and "a?x=1&" can take the pairs directly.
  if (out.find('?') == std::string::npos) {
    out.push_back('?');
  } else if (out.back() != '?' && out.back() != '&') {
    out.push_back('&');
  }
  out += encode_query(query);
  out += fragment;
  return out;
}

}  // namespace loomhaven
