#include <gtest/gtest.h>

#include "export/markdown_export.h"
#include "export_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::data_path;
using testing::read_file;

// Splits at line feeds and keeps the piece after the last one, so "a\n" gives "a" and an empty
// string. A carriage return would stay at the end of its line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(BuildMarkdown, MatchesFixturesByteForByte) {
  const auto people = to_list_records(testing::fixture_people());
  const auto messages = to_list_records(testing::fixture_messages());
  EXPECT_EQ(build_markdown(people, "好友列表", "\n"), read_file(data_path("people.md")));
  EXPECT_EQ(build_markdown(messages, "说说列表", "\n"), read_file(data_path("messages.md")));
  EXPECT_EQ(build_markdown(messages, "说说列表", "\r\n"), testing::with_crlf(read_file(data_path("messages.md"))));
  EXPECT_EQ(build_markdown({}, "其他列表", "\n"), "# 其他列表\n");
  EXPECT_EQ(build_markdown({}, "其他列表", "\r\n"), "# 其他列表\r\n");
}

TEST(BuildMarkdown, OneBareMessageReadsLineByLineAsTheWorkedExample) {
  auto m = std::make_shared<Message>();
  m->user = testing::make_user("12345", "Ann");
  // The fraction 999999 must be cut off, not rounded up: the expected time is still 12:34:00.
  m->time = DateTime{2019, 3, 4, 12, 34, 0, 999999};
  m->content = "你好";
  const auto lines =
      lines_of(build_markdown(to_list_records(std::vector<MessagePtr>{m}), "说说列表", "\n"));
  const std::vector<std::string> expected = {
      "# 说说列表", "", "## 消息来自: Ann", "", "**时间**: 2019-03-04 12:34:00", "",
      "**内容**: 你好", "", "**头像 URL**: ![12345](http://q.qlogo.cn/g?b=qq&nk=12345&s=100)", "",
      "",
      // after the last line feed
      ""};
  EXPECT_EQ(lines, expected);
}

TEST(ExportMarkdown, WritesReportsAndReplaces) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  const auto target = testing::target_in(dir.path(), "说说列表");
  const std::string path = dir.str() + "/12345_说说列表_data.md";
  report_export(export_markdown(to_list_records(testing::fixture_people()), target), status);
  report_export(export_markdown(to_list_records(testing::fixture_messages()), target), status);
  EXPECT_EQ(read_file(path), read_file(data_path("messages.md")));
  EXPECT_EQ(status.messages(status::success).back(), "导出成功 请查看 " + path);
  EXPECT_EQ(status.reports().size(), 2U);
  // A single entry shows that both exports used one name and left no temporary file beside it.
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"12345_说说列表_data.md"});
}

}  // namespace
}  // namespace loomhaven
