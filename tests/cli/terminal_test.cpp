// What reaches the user's terminal: text from outside can only print, never steer the
// terminal; the escape sequences of our own drawing still go out.
#include "cli/terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace loomhaven::cli {
namespace {

const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

// What `write` puts into a stream through a Terminal over it.
std::string written(bool in_place, const std::function<void(Terminal&, std::FILE*)>& write) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "no temporary file";
  {
    Terminal terminal(file, in_place);
    write(terminal, file);
  }
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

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

TEST(Terminal, LinesAndProgressFromOutsideArePrintedHarmlessly) {
  const std::string text = written(false, [](Terminal& terminal, std::FILE* file) {
    terminal.line("[INFO] 已登录：\x1b[2J小明");
    terminal.progress("第 1/2 页\n\x1b[1A");
    terminal.write("\x1b[47m  \x1b[0m\n");  // our own drawing of the QR code
    write_printable(file, "说说列表: 1\n最早的说说: \x1b]8;;http://x\x07link\n");
  });
  EXPECT_EQ(text, "[INFO] 已登录：" + replacement + "[2J小明\n" + "第 1/2 页 " + replacement +
                      "[1A\n" + "\x1b[47m  \x1b[0m\n" + "说说列表: 1\n最早的说说: " + replacement +
                      "]8;;http://x" + replacement + "link\n");
}

TEST(Terminal, OnATerminalTheProgressLineIsRedrawnInPlaceBelowTheLines) {
  const std::string text = written(true, [](Terminal& terminal, std::FILE*) {
    terminal.progress("a");
    terminal.line("report");
    terminal.progress("b");
    terminal.finish_progress();
  });
  EXPECT_EQ(text, "\r\x1b[Ka\r\x1b[Kreport\n\r\x1b[Ka\r\x1b[Kb\n");
}

}  // namespace
}  // namespace loomhaven::cli
