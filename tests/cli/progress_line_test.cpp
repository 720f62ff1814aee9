#include <gtest/gtest.h>

#include "cli/progress_line.h"

namespace loomhaven::cli {
namespace {

using std::chrono::seconds;

TEST(ProgressLine, NamesPageItemsElapsedAndTimeLeft) {
  EXPECT_EQ(progress_text({0, 0, 0, seconds{5}, seconds{0}}), "探测消息数量中 · 用时 0:05");
  EXPECT_EQ(progress_text({3, 10, 212, seconds{100}, seconds{30}}),
            "第 3/10 页 · 已获取 212 条 · 用时 1:40 · 预计剩余 1:10");
  EXPECT_EQ(progress_text({0, 10, 0, seconds{70}, seconds{0}}),
            "第 0/10 页 · 已获取 0 条 · 用时 1:10");
  // A resume that began at page 3: the time left comes from the two pages this run did.
  EXPECT_EQ(progress_text({5, 10, 200, seconds{60}, seconds{20}, 3}),
            "第 5/10 页 · 已获取 200 条 · 用时 1:00 · 预计剩余 0:50");
}

}  // namespace
}  // namespace loomhaven::cli
