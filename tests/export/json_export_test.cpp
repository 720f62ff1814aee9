#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/json_export.h"
#include "export_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::data_path;
using testing::read_file;
using testing::with_crlf;

TEST(BuildJson, MatchesFixturesByteForByte) {
  const auto people = to_list_records(testing::fixture_people());
  const auto messages = to_list_records(testing::fixture_messages());
  EXPECT_EQ(build_json(people, "\n"), read_file(data_path("people.json")));
  EXPECT_EQ(build_json(messages, "\n"), read_file(data_path("messages.json")));
  EXPECT_EQ(build_json(messages, "\r\n"), with_crlf(read_file(data_path("messages.json"))));
  EXPECT_EQ(build_json({}, "\n"), "[]");
  EXPECT_EQ(build_json({}, "\r\n"), "[]");
}

TEST(BuildJson, EscapesOnlyWhatJsonNeeds) {
  // JSON requires escapes only for quotes, backslashes and characters below 0x20, so 0x7f, slashes
  // and Chinese text stay as they are. That expected value is put together from a raw and an
  // ordinary literal, because a raw one would keep "\x7f" as four characters.
  struct Case {
    std::string content;
    std::string written;
  } cases[] = {
      {"中文", "\"中文\""},
      {"\"q\" \\", R"("\"q\" \\")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f)"
                       "\x7f\""},
      {"a/b", "\"a/b\""},
      // Bytes that are not UTF-8 become U+FFFD rather than failing the export.
      {"ok\xff", "\"ok\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    auto m = std::make_shared<Message>();
    m->content = c.content;
    const std::string text = build_json(to_list_records(std::vector<MessagePtr>{m}), "\n");
    // The comma and newline after the value make sure that all of it was matched, not just its
    // beginning.
    EXPECT_NE(text.find("\"content\": " + c.written + ",\n"), std::string::npos)
        << "content " << ::testing::PrintToString(c.content) << " gave\n"
        << text;
  }
}

TEST(BuildJson, ParsesBackToTheRecords) {
  const auto messages = testing::fixture_messages();
  const auto parsed = nlohmann::json::parse(build_json(to_list_records(messages), "\n"));
  ASSERT_EQ(parsed.size(), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& m = *messages[i];
    const auto& o = parsed[i];
    // The six keys are username, avatar_url, time, content, images and comment, present even when
    // the value is missing. A missing author gives empty strings, while missing content or images
    // give null.
    EXPECT_EQ(o.size(), 6U);
    EXPECT_EQ(o["username"], m.user ? m.user->username : "");
    EXPECT_EQ(o["avatar_url"], m.user ? m.user->avatar_url : "");
    EXPECT_EQ(o["time"], m.time->to_text());
    EXPECT_EQ(o["content"].is_null(), !m.content);
    if (m.content) {
      EXPECT_EQ(o["content"], *m.content);
    }
    EXPECT_EQ(o["images"].is_null(), !m.images);
    if (m.images) {
      EXPECT_EQ(o["images"], *m.images);
    }
    // A comment without text and no comment at all are written alike, as null.
    if (m.comment && m.comment->content) {
      EXPECT_EQ(o["comment"], *m.comment->content);
    } else {
      EXPECT_TRUE(o["comment"].is_null());
    }
  }
  const auto people = testing::fixture_people();
  const auto parsed_people = nlohmann::json::parse(build_json(to_list_records(people), "\n"));
  ASSERT_EQ(parsed_people.size(), people.size());
  for (std::size_t i = 0; i < people.size(); ++i) {
    EXPECT_EQ(parsed_people[i]["uin"], people[i]->uin);  // a string, not a number
    EXPECT_EQ(parsed_people[i]["username"], people[i]->username);
    EXPECT_EQ(parsed_people[i]["link"], people[i]->link);
    EXPECT_EQ(parsed_people[i]["avatar_url"], people[i]->avatar_url);
  }
}

TEST(BuildJson, MixedListKeepsEachKindsKeysAndSkipsEmptyEntries) {
  // Null pointers of either kind are dropped without leaving a gap, so four entries give two
  // objects.
  std::vector<ListRecord> records = {testing::fixture_people()[0], MessagePtr{},
                                     testing::fixture_messages()[1], UserPtr{}};
  // ordered_json keeps the keys as written. The plain json type sorts them, and avatar_url would
  // then come first instead of username.
  const auto parsed = nlohmann::ordered_json::parse(build_json(records, "\n"));
  ASSERT_EQ(parsed.size(), 2U);
  EXPECT_EQ(parsed[0].begin().key(), "username");
  EXPECT_TRUE(parsed[0].contains("link"));
  EXPECT_TRUE(parsed[1].contains("time"));
  EXPECT_EQ(build_json({MessagePtr{}}, "\n"), "[]");
}

// Both exports go to one path. The file must end up equal to the people fixture alone, so the
// second export replaces the messages rather than adding to them, and each run reports its own
// success.
TEST(ExportJson, WritesReportsAndReplaces) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  const auto target = testing::target_in(dir.path(), "好友列表");
  const std::string path = dir.str() + "/12345_好友列表_data.json";

  report_export(export_json(to_list_records(testing::fixture_messages()), target), status);
  report_export(export_json(to_list_records(testing::fixture_people()), target), status);

  EXPECT_EQ(read_file(path), read_file(data_path("people.json")));
  EXPECT_EQ(status.messages(status::success),
            (std::vector<std::string>{"导出成功 请查看 " + path, "导出成功 请查看 " + path}));
  EXPECT_TRUE(status.messages(status::error).empty());
  // The folder holds only the finished file, so no temporary file was left behind by either run.
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"12345_好友列表_data.json"});
}

}  // namespace
}  // namespace loomhaven
