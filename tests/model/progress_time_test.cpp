/*
 * Checks the text of a duration and the estimate of the time left.
 */
#include "model/progress_time.h"

#include <gtest/gtest.h>

namespace loomhaven {
namespace {

using std::chrono::seconds;

TEST(ProgressTime, ClockTextAndEstimate) {
  EXPECT_EQ(clock_text(seconds{0}), "0:00");
  EXPECT_EQ(clock_text(seconds{725}), "12:05");
  EXPECT_EQ(clock_text(seconds{3723}), "1:02:03");
  EXPECT_EQ(clock_text(seconds{-5}), "0:00");

  EXPECT_FALSE(time_left(seconds{10}, 0, 10));
  // Three of ten took 30 seconds, 10 each, so the seven left take 70.
  EXPECT_EQ(time_left(seconds{30}, 3, 10), seconds{70});
  EXPECT_EQ(time_left(seconds{30}, 10, 10), seconds{0});
  EXPECT_EQ(time_left(seconds{30}, 12, 10), seconds{0});
}

}  // namespace
}  // namespace loomhaven
