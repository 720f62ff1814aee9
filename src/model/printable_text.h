// Text from outside (names, post and status texts, a server's error) on its way to a
// terminal or a log: a control character in it could drive the user's terminal or make a
// line read as something else.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace loomhaven {

// `text` with every C0 and C1 control character, DEL and the bidirectional controls
// (U+202A to U+202E, U+2066 to U+2069) replaced, so that it can only print in the order
// it was written: line feeds stay, a tab becomes a blank, a carriage return before a line feed
// goes, and every other control character, like any byte that is not UTF-8, becomes
// U+FFFD.
std::string printable_text(std::string_view text);

// Writes `text` to `stream` as printable_text gives it, and flushes.
void write_printable(std::FILE* stream, std::string_view text);

}  // namespace loomhaven
