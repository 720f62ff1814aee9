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
