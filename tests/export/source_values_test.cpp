// The values of the owner's posts and guestbook as their exports show them: times on the
// service's clock whatever the computer's zone, people, and a thread flattened into lines
// where only a comment's first line starts at the left edge.
#include "export/source_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "source_fixtures.h"

namespace loomhaven {
namespace {

// New York lies on the other side of UTC, so a result formatted in the local zone would not match:
// second 0 must read 08:00:00, eight hours ahead of UTC. The pair 1704038399 and 1704038400 checks
// that the year turns at the service's midnight.
TEST(ServiceTimeText, TheServicesClockWhateverTheComputersZone) {
  const char* saved = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the pointer getenv gave; afterwards
  // saved is only compared with null.
  const std::string before = saved != nullptr ? saved : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  struct Case {
    std::int64_t unix_seconds;
    std::optional<std::string> text;
  } cases[] = {
      {0, "1970-01-01 08:00:00"},
      {1714523400, "2024-05-01 08:30:00"},
      {1704038399, "2023-12-31 23:59:59"},
      {1704038400, "2024-01-01 00:00:00"},
      {-1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(service_time_text(c.unix_seconds), c.text) << c.unix_seconds;
    EXPECT_EQ(service_time_or_empty(c.unix_seconds), c.text.value_or("")) << c.unix_seconds;
  }
  // A TZ that was unset must be removed again, since an empty TZ is not the same as none; tzset
  // then makes the C library take up the restored zone.
  if (saved != nullptr) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(PersonText, NameAndNumberOrWhicheverThereIs) {
  EXPECT_EQ(person_text("小明", "123"), "小明（123）");
  EXPECT_EQ(person_text("", "123"), "123");
  EXPECT_EQ(person_text("小明", ""), "小明");
  EXPECT_EQ(person_text("", ""), "");
  EXPECT_EQ(forward_text({"555", "原作者", "原文"}), "原作者（555）：原文");
  EXPECT_EQ(who_and_when("小明", "123", 0), "小明（123） 1970-01-01 08:00:00");
  EXPECT_EQ(who_and_when("", "", 0), "1970-01-01 08:00:00");
  EXPECT_EQ(who_and_when("小明", "", -1), "小明");
  EXPECT_EQ(yes_no(true), "是");
  EXPECT_EQ(yes_no(false), "否");
}

TEST(CommentThreadText, RepliesAndContinuedLinesNeverStartAtTheLeftEdge) {
  const std::vector<sources::PostComment> thread = {
      testing::post_comment("1", "甲", 1714525200, "第一行\n第二行",
                            {testing::post_comment("2", "乙", -1, "回复\n续"),
                             testing::post_comment("3", "丙", 0, "")}),
      testing::post_comment("", "", 1714525530, "无名"),
  };
  // Continued lines are indented two blanks under a comment and six under a reply, whose own line
  // has four. A missing time leaves out its blank too, and an empty reply keeps its colon.
  EXPECT_EQ(comment_thread_text(thread),
            "甲（1） 2024-05-01 09:00:00：第一行\n"
            "  第二行\n"
            "    ↳ 乙（2）：回复\n"
            "      续\n"
            "    ↳ 丙（3） 1970-01-01 08:00:00：\n"
            "2024-05-01 09:05:30：无名");
  EXPECT_EQ(comment_thread_text({}), "");
  EXPECT_EQ(guestbook_replies_text({{"1", "甲", 1714525200, "谢谢\n再见"}, {"2", "", -1, "好"}}),
            "甲（1） 2024-05-01 09:00:00：谢谢\n  再见\n2：好");
}

}  // namespace
}  // namespace loomhaven
