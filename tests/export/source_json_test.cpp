// The JSON exports of the owner's posts and guestbook, read back by nlohmann's parser and
// compared field by field with the records they were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "export/source_json.h"
#include "files/md5.h"
#include "source_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using nlohmann::json;
using testing::read_file;

// With exceptions turned off, broken JSON gives a discarded value, which is no array. The callers'
// is_array() check then fails the test in the ordinary way.
json parsed(const std::filesystem::path& file) {
  return json::parse(read_file(file), nullptr, false);
}

// The time as the tests expect it: from the fixture's own table, not from the code.
json expected_time(std::int64_t unix_seconds) {
  // A time missing from this table is expected to be null, as -1 and -5 are. A new time in the
  // fixtures therefore needs an entry here. Zero is a real time, shown as 08:00:00 because the
  // texts are at UTC+8.
  static const std::map<std::int64_t, std::string> texts = {
      {1714523400, "2024-05-01 08:30:00"}, {1714525200, "2024-05-01 09:00:00"},
      {1714525530, "2024-05-01 09:05:30"}, {1709344800, "2024-03-02 10:00:00"},
      {1704038399, "2023-12-31 23:59:59"}, {1709349071, "2024-03-02 11:11:11"},
      {1685660400, "2023-06-02 07:00:00"}, {0, "1970-01-01 08:00:00"}};
  const auto found = texts.find(unix_seconds);
  return found == texts.end() ? json(nullptr) : json(found->second);
}

// Checks a comment and, through one call of itself for each reply, the level below. Replies are
// checked with with_replies off, which ends the recursion and also demands that they have no
// "replies" key.
void expect_comment(const json& o, const sources::PostComment& c, bool with_replies) {
  std::vector<std::string> keys = {"uin", "name", "time", "content"};
  if (with_replies) keys.emplace_back("replies");
  std::vector<std::string> written;
  for (const auto& [key, value] : o.items()) written.push_back(key);
  // The order of keys is not at issue here, so both lists are sorted and compared as sets. A key
  // too many fails as well as one too few.
  std::sort(keys.begin(), keys.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, keys);
  EXPECT_EQ(o["uin"], c.uin);
  EXPECT_EQ(o["name"], c.name);
  EXPECT_EQ(o["time"], expected_time(c.time));
  EXPECT_EQ(o["content"], c.content);
  if (!with_replies) return;
  // A failed assertion leaves only this call, which is enough to keep the loop from reading past
  // the written replies.
  ASSERT_EQ(o["replies"].size(), c.replies.size());
  for (std::size_t r = 0; r < c.replies.size(); ++r) {
    expect_comment(o["replies"][r], c.replies[r], false);
  }
}

TEST(PostsJson, EveryFieldOfEveryPostInOrderWithEachPicturesFileOrNull) {
  testing::TempDir dir;
  const testing::FixturePictures pictures;
  // Puts a file on disk for the picture whose best address is no web address, and none for the
  // thumbnail. What counts for the "file" field is whether the file exists, not what kind of
  // address names it.
  testing::put_pictures(dir.path(), {pictures.saved, pictures.falls_back, pictures.not_web});
  const auto posts = testing::fixture_posts();
  const auto target = testing::target_in(dir.path(), "全部说说");
  testing::RecordingStatus status;
  report_export(export_posts_json(posts, target, SavedPostPictures(target)), status);
  const auto file = dir.path() / "12345_全部说说_data.json";
  EXPECT_EQ(status.reports(),
            (std::vector<testing::Report>{{"导出成功 请查看 " + file.string(), "SUCCESS"}}));

  const json read = parsed(file);
  ASSERT_TRUE(read.is_array());
  // The loop below reads both lists by one index, so their sizes have to agree first.
  ASSERT_EQ(read.size(), posts.size());
  // Which pictures are on disk, by their best address: the one the file is named by.
  const std::map<std::string, bool> on_disk = {
      {pictures.saved.largest, true},    {pictures.falls_back.largest, true},
      {pictures.failing.largest, false}, {pictures.thumbnail_only.small, false},
      {pictures.not_web.largest, true},  {pictures.unfetchable.largest, false}};
  for (std::size_t i = 0; i < posts.size(); ++i) {
    SCOPED_TRACE(posts[i].tid);
    const sources::Post& p = posts[i];
    const json& o = read[i];
    EXPECT_EQ(o["tid"], p.tid);
    EXPECT_EQ(o["uin"], p.uin);
    EXPECT_EQ(o["name"], p.name);
    EXPECT_EQ(o["time"], expected_time(p.created));
    EXPECT_EQ(o["content"], p.content);
    EXPECT_EQ(o["private"], p.is_private);
    EXPECT_TRUE(o["private"].is_boolean());
    EXPECT_EQ(o["location"], p.location);
    EXPECT_EQ(o["device"], p.device);
    if (p.forward) {
      // Compares the whole object at once, so an extra key in it would fail too.
      EXPECT_EQ(o["forward"], (json{{"uin", p.forward->uin},
                                    {"name", p.forward->name},
                                    {"content", p.forward->content}}));
    } else {
      EXPECT_TRUE(o["forward"].is_null());
    }
    // Both counts come from the record. The first post says 5 although its list holds two comments
    // with two replies, so counting the written entries would give another number.
    EXPECT_EQ(o["comment_count"], p.comment_count);
    EXPECT_EQ(o["forward_count"], p.forward_count);
    ASSERT_EQ(o["pictures"].size(), p.pictures.size());
    for (std::size_t k = 0; k < p.pictures.size(); ++k) {
      const json& picture = o["pictures"][k];
      const std::string best = p.pictures[k].best_address();
      EXPECT_EQ(picture["url"], best);
      // at() throws for an address that is not in the table, so a picture added to the fixture
      // posts must be entered there with its expected state.
      if (on_disk.at(best)) {
        // The path is relative to the export's folder and, unlike in the HTML page, has no "./" in
        // front. Joined to the folder below, it must lead to a real file.
        EXPECT_EQ(picture["file"], "images/" + string_to_md5(best) + ".jpg");
        EXPECT_TRUE(
            std::filesystem::is_regular_file(dir.path() / picture["file"].get<std::string>()));
      } else {
        EXPECT_TRUE(picture["file"].is_null()) << picture.dump();
      }
    }
    ASSERT_EQ(o["comments"].size(), p.comments.size());
    for (std::size_t c = 0; c < p.comments.size(); ++c) {
      expect_comment(o["comments"][c], p.comments[c], true);
    }
  }
  // The largest size names the file, even of a picture fetched from a smaller one.
  EXPECT_EQ(read[0]["pictures"][1]["url"], "https://pics.example/b/l-fails.jpg");
  // The third post was created at -1, which is written as null and not as a date before 1970.
  EXPECT_TRUE(read[2]["time"].is_null()) << "a time no real post has";
}

TEST(GuestbookJson, EveryFieldOfEveryMessageInOrder) {
  testing::TempDir dir;
  const auto messages = testing::fixture_guestbook();
  testing::RecordingStatus status;
  report_export(export_guestbook_json(messages, testing::target_in(dir.path(), "留言板")), status);
  const json read = parsed(dir.path() / "12345_留言板_data.json");
  ASSERT_TRUE(read.is_array());
  ASSERT_EQ(read.size(), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(messages[i].id);
    const sources::GuestbookMessage& m = messages[i];
    const json& o = read[i];
    // Seven keys, and each is compared below, so a field added to the export fails here until the
    // test covers it.
    EXPECT_EQ(o.size(), 7U) << o.dump();
    EXPECT_EQ(o["id"], m.id);
    EXPECT_EQ(o["uin"], m.uin);
    EXPECT_EQ(o["name"], m.name);
    EXPECT_EQ(o["time"], expected_time(m.time));
    EXPECT_EQ(o["content"], m.content);
    EXPECT_EQ(o["private"], m.is_private);
    ASSERT_EQ(o["replies"].size(), m.replies.size());
    for (std::size_t r = 0; r < m.replies.size(); ++r) {
      // A reply in the guestbook has these four keys and no more, as the objects are compared
      // whole.
      EXPECT_EQ(o["replies"][r], (json{{"uin", m.replies[r].uin},
                                       {"name", m.replies[r].name},
                                       {"time", expected_time(m.replies[r].time)},
                                       {"content", m.replies[r].content}}));
    }
  }
}

// The layout of the feed's JSON exports: dump(4) of the whole array, the platform's line
// ending, "[]" for an empty list, and text from outside that is no UTF-8 made readable.
TEST(SourceJson, LaidOutAsTheFeedsJsonIsOnEveryLineEnding) {
  const auto posts = testing::fixture_posts();
  const auto messages = testing::fixture_guestbook();
  for (const std::string eol : {"\n", "\r\n"}) {
    // Traces the length, 1 or 2, because the line ending itself would not be readable in a failure
    // message.
    SCOPED_TRACE(eol.size());
    testing::TempDir dir;
    const auto target = testing::target_in(dir.path(), "全部说说", eol);
    // No pictures are put on disk in this test: only the layout is compared, whatever the "file"
    // fields hold.
    const SavedPostPictures saved(target);
    ASSERT_TRUE(export_posts_json(posts, target, saved).succeeded());
    ASSERT_TRUE(
        export_guestbook_json(messages, testing::target_in(dir.path(), "留言板", eol)).succeeded());
    for (const char* name : {"12345_全部说说_data.json", "12345_留言板_data.json"}) {
      const std::string text = read_file(dir.path() / name);
      // Parsed keeping the keys' order, so that dump() lays out what was read.
      const auto tree = nlohmann::ordered_json::parse(text);
      std::string expected = tree.dump(4, ' ', false);
      // A newline inside a JSON string is written as an escape, so the conversion touches only the
      // line breaks of the layout and leaves the posts' text alone.
      if (eol != "\n") expected = testing::with_crlf(expected);
      EXPECT_EQ(text, expected) << name;
    }
    // Writes over the longer file from above, so this also shows that nothing of the old content
    // is left. The empty array has no line break under either ending.
    ASSERT_TRUE(export_posts_json({}, target, saved).succeeded());
    EXPECT_EQ(read_file(dir.path() / "12345_全部说说_data.json"), "[]");
  }
}

TEST(SourceJson, TextThatIsNoUtf8IsReplacedRatherThanFailingTheFile) {
  testing::TempDir dir;
  auto messages = testing::fixture_guestbook();
  // Neither byte can occur anywhere in UTF-8. The library's dump() throws on such text by default,
  // which would lose the whole file for one bad message.
  messages[0].content = "bad \xff\xfe byte";
  ASSERT_TRUE(
      export_guestbook_json(messages, testing::target_in(dir.path(), "留言板")).succeeded());
  const json read = parsed(dir.path() / "12345_留言板_data.json");
  ASSERT_TRUE(read.is_array());
  // EF BF BD is the replacement character U+FFFD in UTF-8. Two bad bytes give two of them, and the
  // text around them is kept.
  EXPECT_EQ(read[0]["content"], "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace loomhaven
