#include "archive/search_fold.h"

#include "harvest/unicode_scan.h"
#include "model/utf8.h"

namespace loomhaven::search_fold {

namespace {

char32_t lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0xC0) return c;
  // Latin-1 capitals, except the multiplication sign.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  // Greek capitals (U+03A2 is unassigned).
  if (c >= 0x391 && c <= 0x3A9) return c == 0x3A2 ? c : c + 0x20;
  // Cyrillic: Ѐ..Џ and А..Я.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

char32_t half_width(char32_t c) {
  if (c == 0x3000) return U' ';
  // ！..～ map one to one onto !..~.
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
  switch (c) {
    case 0xFFE0:
      return 0xA2;  // ¢
    case 0xFFE1:
      return 0xA3;  // £
    case 0xFFE2:
      return 0xAC;  // ¬
    case 0xFFE3:
      return 0xAF;  // ¯
    case 0xFFE4:
      return 0xA6;  // ¦
    case 0xFFE5:
      return 0xA5;  // ¥
    case 0xFFE6:
      return 0x20A9;  // ₩
    default:
      return c;
  }
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// A well-formed three-byte sequence at `pos` that folding leaves as it is: CJK and most
// other scripts. Everything in U+3000 (E3 80 ..) and U+F000..U+FFFF (EF ..) is decoded,
// and so are overlong forms and surrogates, which become U+FFFD.
bool plain_three_bytes(std::string_view text, std::size_t pos) {
  if (pos + 2 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (lead < 0xE1 || lead >= 0xEF || lead == 0xED) return false;
  if (!is_continuation(second) || !is_continuation(static_cast<unsigned char>(text[pos + 2]))) {
    return false;
  }
  return !(lead == 0xE3 && second == 0x80);
}

}  // namespace

std::string fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // Most of a feed is CJK text or plain ASCII, which is copied; only what can fold
    // (or is not valid UTF-8) is decoded.
    if (byte < 0x80) {
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 0x20) : text[pos]);
      ++pos;
    } else if (plain_three_bytes(text, pos)) {
      out.append(text.substr(pos, 3));
      pos += 3;
    } else {
      utf8::append(out, lower(half_width(utf8::next(text, pos))));
    }
  }
  return out;
}

std::size_t length(std::string_view folded) { return scan::count_code_points(folded); }

}  // namespace loomhaven::search_fold
