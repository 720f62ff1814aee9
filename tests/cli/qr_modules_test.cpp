/*
 * Checks that a QR code picture is read into a grid of dark and light modules, and that such a
 * grid is drawn as text for a terminal. The reading tests make their own PNGs and judge the grid
 * by the fixed parts of every QR code, not by decoding it. The drawing test fills a grid by hand,
 * so it doesn't depend on the reader.
 */
#include <gtest/gtest.h>

#include "cli/qr_modules.h"
#include "fakeqzone/pictures.h"

namespace loomhaven::cli {
namespace {

// The upper-left 7x7 finder pattern: a dark ring, a light ring, a dark 3x3 centre.
bool has_finder_at(const QrModules& m, int top, int left) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      // Light modules are checked too: (3, 3) lies in the centre and must be dark, (1, 1) in
      // neither part and must be light.
      if (m.at(top + r, left + c) != (ring || centre)) return false;
    }
  }
  return true;
}

TEST(QrModuleReading, SamplesTheSameGridAtAnyScaleAndMargin) {
  const std::string text = "https://ptlogin.example/qr?k=0123456789abcdef";
  const auto large = read_qr_modules(fakeqzone::qr_code_png(text, 5, 4));
  const auto small = read_qr_modules(fakeqzone::qr_code_png(text, 2, 1));
  ASSERT_TRUE(large);
  ASSERT_TRUE(small);
  EXPECT_EQ(large->size, small->size);
  EXPECT_EQ(large->dark, small->dark);
  // QR codes measure 17 + 4 * version modules a side: 21, 25, 29 and so on.
  EXPECT_EQ((large->size - 17) % 4, 0);

  const int n = large->size;
  EXPECT_TRUE(has_finder_at(*large, 0, 0));
  EXPECT_TRUE(has_finder_at(*large, 0, n - 7));
  EXPECT_TRUE(has_finder_at(*large, n - 7, 0));
  // The fourth corner has no finder, so a grid turned by a quarter would fail here.
  EXPECT_FALSE(has_finder_at(*large, n - 7, n - 7));
  // The timing pattern between the finders alternates, dark first.
  for (int c = 8; c < n - 8; ++c) EXPECT_EQ(large->at(6, c), c % 2 == 0) << c;
}

TEST(QrModuleReading, RefusesWhatIsNoCodePicture) {
  EXPECT_FALSE(read_qr_modules(""));
  EXPECT_FALSE(read_qr_modules("not a picture at all"));
  // A valid picture without one dark pixel, unlike the two strings above, which are no pictures.
  const std::string white(30 * 30, '\xff');
  EXPECT_FALSE(read_qr_modules(fakeqzone::encode_png(30, 30, 1, white)));
  EXPECT_FALSE(read_qr_modules(fakeqzone::keyed_png(7, 40)));
}

TEST(QrHalfBlocks, DrawsTwoModuleRowsPerLineWithAQuietZone) {
  QrModules m;
  m.size = 21;
  m.dark.assign(21 * 21, false);
  m.dark[0] = true;           // row 0, column 0
  m.dark[21 + 1] = true;      // row 1, column 1
  m.dark[2 * 21 + 0] = true;  // row 2, column 0
  const std::string drawn = render_half_blocks(m, false, 2);
  std::vector<std::string> lines;
  // Only text closed by a newline becomes a line.
  for (std::size_t start = 0, end; (end = drawn.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(drawn.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 13u);  // (21 + 2 * 2) rows, two a line, rounded up
  EXPECT_EQ(lines[0], std::string(25, ' '));
  EXPECT_EQ(lines[1], "  \u2580\u2584" + std::string(21, ' '));
  EXPECT_EQ(lines[2], "  \u2580" + std::string(22, ' '));
  const std::string coloured = render_half_blocks(m, true, 2);
  EXPECT_NE(coloured.find("\x1b[30;107m"), std::string::npos);
  // The colours are reset before the newline, so they don't run on past the drawing.
  EXPECT_NE(coloured.find("\x1b[0m\n"), std::string::npos);
}

}  // namespace
}  // namespace loomhaven::cli
