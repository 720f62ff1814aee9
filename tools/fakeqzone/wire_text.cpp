/*
 * Holds the text conversions the double needs: two token hashes over one shared loop, the decoding
 * of queries and cookie headers, and UTF-8 to GBK. parse_query splits first and decodes each part
 * with percent_decode, and find_value searches its result. Cookies are only split and trimmed, not
 * percent-decoded. The functions keep no state between calls.
 */
#include "fakeqzone/wire_text.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "model/utf8.h"

namespace fakeqzone {

namespace {

std::uint32_t hash33(std::uint32_t start, std::string_view text) {
  std::uint32_t value = start;
  // Multiplies by 33 and adds the code point, wrapping at 32 bits: from 0, "ab" gives 97 * 33 + 98
  // = 3299. It runs over decoded characters, so text beyond ASCII hashes differently than its
  // bytes would.
  for (const char32_t c : loomhaven::utf8::decode(text)) value += (value << 5) + c;
  // Only the final value is cut to 31 bits; the loop needs all 32.
  return value & 0x7FFFFFFFu;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Empty text gives the start value 5381, and "a" gives 5381 * 33 + 97 = 177670.
std::uint32_t bkn(std::string_view p_skey) { return hash33(5381, p_skey); }

std::uint32_t ptqr_token(std::string_view qrsig) { return hash33(0, qrsig); }

// Drops every 'o' together with the zeros right after it, so "o0012345" becomes "12345"; zeros
// elsewhere stay.
std::string plain_uin(std::string_view uin_cookie) {
  std::string out;
  for (std::size_t i = 0; i < uin_cookie.size(); ++i) {
    if (uin_cookie[i] == 'o') {
      while (i + 1 < uin_cookie.size() && uin_cookie[i + 1] == '0') ++i;
      continue;
    }
    out.push_back(uin_cookie[i]);
  }
  return out;
}

// "%41+b" becomes "A b". A percent sign without two hex digits after it is copied as it stands, so
// malformed input never fails.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else if (text[i] == '+') {
      out.push_back(' ');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Separators are looked for before decoding, so an encoded & or = stays part of its value.
// "a=1&&b" gives a with "1" and b with an empty value; order and duplicates are kept.
std::vector<std::pair<std::string, std::string>> parse_query(std::string_view raw) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!raw.empty()) {
    const auto amp = raw.find('&');
    const std::string_view pair = raw.substr(0, amp);
    raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    pairs.emplace_back(percent_decode(pair.substr(0, eq)),
                       eq == std::string_view::npos ? "" : percent_decode(pair.substr(eq + 1)));
  }
  return pairs;
}

// Returns the first match as a pointer into `pairs`, valid only while that vector lives unchanged.
// Null means the key is absent, unlike an empty value.
const std::string* find_value(const std::vector<std::pair<std::string, std::string>>& pairs,
                              std::string_view key) {
  for (const auto& [k, v] : pairs) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::map<std::string, std::string> parse_cookie_header(std::string_view header) {
  std::map<std::string, std::string> cookies;
  while (!header.empty()) {
    const auto semicolon = header.find(';');
    const std::string_view pair = trim(header.substr(0, semicolon));
    header =
        semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
    const auto eq = pair.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    // A repeated name overwrites the earlier value: "a=1; b=2; a=3" leaves a at "3".
    cookies[std::string{trim(pair.substr(0, eq))}] = std::string{trim(pair.substr(eq + 1))};
  }
  return cookies;
}

std::string to_gbk(std::string_view utf8_text) {
  const iconv_t handle = ::iconv_open("GBK", "UTF-8");
  // iconv_open reports failure as -1, not null, so this must be tested before the unique_ptr takes
  // the handle and would close it.
  if (handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  const std::unique_ptr<void, int (*)(iconv_t)> closer{handle, &::iconv_close};
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8_text.size()) {
    // One character at a time, so that a character GBK lacks can be replaced alone.
    std::size_t next = pos;
    loomhaven::utf8::next(utf8_text, next);
    std::string in{utf8_text.substr(pos, next - pos)};
    // Ample for one character, since GBK uses at most two bytes.
    char buffer[8];
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    if (::iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      out.push_back('?');
    } else {
      // iconv lowers `out_left` by what it wrote: a two-byte character leaves 6, so 8 - 6 = 2
      // bytes are appended.
      out.append(buffer, sizeof buffer - out_left);
    }
    pos = next;
  }
  return out;
}

}  // namespace fakeqzone
