// Text from outside can only print, never steer the terminal or reorder the line.
#include "model/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace loomhaven {
namespace {

const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(PrintableText, ControlCharactersBecomeHarmlessAndLineFeedsStay) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"小明 plain text", "小明 plain text"},
      {"line one\nline two", "line one\nline two"},
      {"windows\r\nending", "windows\nending"},
      {"tab\there", "tab here"},
      // A colour, a title change and a screen clear from a status text.
      {"\x1b[31mred\x1b[0m", replacement + "[31mred" + replacement + "[0m"},
      {"\x1b]0;owned\x07", replacement + "]0;owned" + replacement},
      {"back\rover", "back" + replacement + "over"},
      {std::string("nul\0byte", 8), "nul" + replacement + "byte"},
      {"bell\x07 bs\x08 del\x7f",
       "bell" + replacement + " bs" + replacement + " del" + replacement},
      // C1 controls written as UTF-8 (U+009B is a one-character CSI) and as raw bytes.
      {"\xC2\x9B"
       "2J and \xC2\x85",
       replacement + "2J and " + replacement},
      {"\x9B"
       "2J",
       replacement + "2J"},
      // Bidirectional controls that would reorder the line: an override, an embedding,
      // isolates and their ends; their neighbours (U+2029, U+202F, U+2070) print.
      {"\u202Egnp.exe \u202Aa\u202C \u2066b\u2069 \u2067\u2068",
       replacement + "gnp.exe " + replacement + "a" + replacement + " " + replacement + "b" +
           replacement + " " + replacement + replacement},
      {"\u2029 \u202F \u2070", "\u2029 \u202F \u2070"},
      // Neighbours of the C1 range print.
      {"\xC2\xA0nbsp \xC2\xA9", "\xC2\xA0nbsp \xC2\xA9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printable_text(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace loomhaven
