/*
 * Checks the one-line progress text for picture downloads and the gate that limits how often
 * progress is let through.
 */
#include "export/picture_progress.h"

#include <gtest/gtest.h>

namespace loomhaven {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(PictureProgressText, CountsPicturesWithTimeSpentAndLeft) {
  const struct {
    PictureProgress progress;
    long long elapsed;
    const char* text;
  } cases[] = {
      {{0, 340, 0}, 0, "说说列表 · 图片 0/340 · 用时 0:00"},
      {{12, 340, 0}, 31, "说说列表 · 图片 12/340 · 用时 0:31 · 预计剩余 14:07"},
      {{12, 340, 2}, 31, "说说列表 · 图片 12/340（2 张未能保存） · 用时 0:31 · 预计剩余 14:07"},
      {{340, 340, 0}, 900, "说说列表 · 图片 340/340 · 用时 15:00 · 预计剩余 0:00"},
  };
  // Time left is the time spent per finished picture times the pictures remaining: 31 s * 328 / 12
  // is 847 s, shown as 14:07. With none finished there is no rate, so that part is omitted.
  for (const auto& c : cases) {
    EXPECT_EQ(picture_progress_text("说说列表", c.progress, seconds{c.elapsed}), c.text);
  }
}

TEST(ProgressGate, FirstAndLastPassAndAtMostOnePerIntervalBetween) {
  ProgressGate gate(milliseconds(1000));
  const auto start = std::chrono::steady_clock::time_point{} + seconds(100);
  const struct {
    PictureProgress progress;
    long long at_ms;
    bool passes;
  } steps[] = {
      {{0, 5, 0}, 0, true},      // the first
      {{1, 5, 0}, 10, false},    // too soon
      {{2, 5, 0}, 999, false},   // still too soon
      {{3, 5, 0}, 1000, true},   // an interval on
      {{4, 5, 1}, 1500, false},  // too soon
      {{5, 5, 1}, 1510, true},   // the last, however soon
  };
  // The interval runs from the last step that passed: 1500 is only 500 ms after the pass at 1000,
  // while 5 of 5 passes at 1510 because the work is complete.
  for (const auto& s : steps) {
    EXPECT_EQ(gate.pass(s.progress, start + milliseconds(s.at_ms)), s.passes) << s.at_ms;
  }
}

}  // namespace
}  // namespace loomhaven
