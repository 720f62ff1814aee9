// UTF-8 handling for text that comes from outside: every byte sequence is accepted, and
// what is not valid UTF-8 becomes U+FFFD instead of an exception.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven::utf8 {

inline constexpr char32_t replacement = 0xFFFD;

// Reads one code point at `pos` and advances `pos`; an invalid or truncated sequence
// yields U+FFFD and advances by one byte.
char32_t next(std::string_view text, std::size_t& pos);

void append(std::string& out, char32_t code_point);

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
// The same text with every invalid sequence replaced by U+FFFD.
std::string sanitize(std::string_view text);

}  // namespace loomhaven::utf8
