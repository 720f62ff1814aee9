// Byte-level helpers over UTF-8 text for the feed pipeline's single-pass scanners:
// validity, the feed's white-space set, and code-point offsets.
#pragma once

#include <cstddef>
#include <string_view>

namespace loomhaven::scan {

bool is_valid_utf8(std::string_view text);

// The byte length of the white-space code point that starts at `pos`, or 0. White
// space is the blank, tab to carriage return, U+001C..U+001F, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000; U+200B is not.
std::size_t white_space_length(std::string_view text, std::size_t pos);

std::size_t count_code_points(std::string_view text);

// The byte offset `count` code points after `pos` in valid UTF-8, or text.size() when
// the text ends first.
std::size_t advance_code_points(std::string_view text, std::size_t pos, std::size_t count);

// The byte offset where the last `count` code points of valid UTF-8 begin, or npos when
// the text has fewer code points than that.
std::size_t offset_before_end(std::string_view text, std::size_t count);

}  // namespace loomhaven::scan
