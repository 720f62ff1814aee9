/*
 * Decodes and encodes UTF-8 without failing on bad bytes. decode and sanitize walk the text
 * through next, which moves at least one byte per call, so their loops end; encode and sanitize
 * write through append. A caller of next must keep pos below the text's size, since the lead byte
 * is read unchecked.
 */
#include "model/utf8.h"

namespace loomhaven::utf8 {

namespace {
bool is_continuation(unsigned char c) { return (c & 0xC0U) == 0x80U; }
}  // namespace

char32_t next(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80U) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the invalid leads.
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
    cp = lead & 0x1FU;
    minimum = 0x80;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    cp = lead & 0x0FU;
    minimum = 0x800;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    cp = lead & 0x07U;
    minimum = 0x10000;
  } else {
    ++pos;
    return replacement;
  }
  // Only the lead is skipped, and the bytes after it are read afresh: E4 B8 at the end of the text
  // gives two U+FFFD.
  if (pos + length > text.size()) {
    ++pos;
    return replacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!is_continuation(c)) {
      ++pos;
      return replacement;
    }
    cp = (cp << 6U) | (c & 0x3FU);
  }
  // The length alone proves nothing: E0 80 80 decodes to 0, below its minimum of 0x800, and F4 90
  // 80 80 to 0x110000, past the last code point.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return replacement;
  }
  pos += length;
  return cp;
}

void append(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the output valid.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = replacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0U | (cp >> 12U)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  } else {
    out.push_back(static_cast<char>(0xF0U | (cp >> 18U)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
  }
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(next(text, pos));
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t cp : text) append(out, cp);
  return out;
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = next(text, pos);
    // The length tells a U+FFFD that stood in the text (three bytes) from damage (one byte).
    if (cp == replacement && !(pos - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
      append(out, replacement);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace loomhaven::utf8
