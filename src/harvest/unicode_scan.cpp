/*
 * Walks UTF-8 text by its bytes and answers with byte lengths or offsets, so callers can slice the
 * text without decoding it. Validation decodes through utf8::next, while the counting and moving
 * functions only tell continuation bytes (10xxxxxx) from the rest. They therefore rely on input
 * that is already valid UTF-8.
 */
#include "harvest/unicode_scan.h"

#include "model/utf8.h"

namespace loomhaven::scan {

namespace {
constexpr bool is_continuation(unsigned char c) { return (c & 0xC0U) == 0x80U; }

unsigned char byte_at(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}
}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (byte_at(text, pos) < 0x80U) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    // utf8::next yields the replacement character for malformed bytes, but also for a genuine
    // U+FFFD. Three consumed bytes that spell EF BF BD mean the text really holds that character.
    if (utf8::next(text, pos) == utf8::replacement &&
        !(pos - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
      return false;
    }
  }
  return true;
}

// `pos` must lie inside the text, since the first byte is read unchecked; a sequence cut off by
// the end counts as no white space.
std::size_t white_space_length(std::string_view text, std::size_t pos) {
  const unsigned char c = byte_at(text, pos);
  if (c < 0x80U) {
    return (c == 0x20U || (c >= 0x09U && c <= 0x0DU) || (c >= 0x1CU && c <= 0x1FU)) ? 1 : 0;
  }
  const std::size_t rest = text.size() - pos;
  if (c == 0xC2U) {
    if (rest < 2) return 0;
    const unsigned char c1 = byte_at(text, pos + 1);
    return (c1 == 0x85U || c1 == 0xA0U) ? 2 : 0;
  }
  if (rest < 3 || (c != 0xE1U && c != 0xE2U && c != 0xE3U)) return 0;
  const unsigned char c1 = byte_at(text, pos + 1);
  const unsigned char c2 = byte_at(text, pos + 2);
  if (c == 0xE1U) return (c1 == 0x9AU && c2 == 0x80U) ? 3 : 0;  // U+1680
  if (c == 0xE3U) return (c1 == 0x80U && c2 == 0x80U) ? 3 : 0;  // U+3000
  if (c1 == 0x80U) {
    // U+2000..U+200A, U+2028, U+2029, U+202F (U+200B..U+200D stay text).
    return (c2 <= 0x8AU && c2 >= 0x80U) || c2 == 0xA8U || c2 == 0xA9U || c2 == 0xAFU ? 3 : 0;
  }
  return (c1 == 0x81U && c2 == 0x9FU) ? 3 : 0;  // U+205F
}

std::size_t count_code_points(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!is_continuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::size_t advance_code_points(std::string_view text, std::size_t pos, std::size_t count) {
  while (count > 0 && pos < text.size()) {
    ++pos;
    while (pos < text.size() && is_continuation(byte_at(text, pos))) ++pos;
    --count;
  }
  return pos;
}

std::size_t offset_before_end(std::string_view text, std::size_t count) {
  std::size_t pos = text.size();
  // Asking for exactly as many code points as the text has gives 0; npos comes only when the start
  // is reached with some still owed.
  while (count > 0) {
    if (pos == 0) return std::string_view::npos;
    --pos;
    while (pos > 0 && is_continuation(byte_at(text, pos))) --pos;
    --count;
  }
  return pos;
}

}  // namespace loomhaven::scan
