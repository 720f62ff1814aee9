// The owner's lists searched and paged as the window does it: every filter (text through
// the index and by a scan, a day range in the service's time, a person anywhere in a
// thread), the index kept in step as records change, a page read by its rows, and the
// people a filter offers.
#include "archive/held_lists.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include "archive/archive.h"
#include "archive/source_store.h"

#include "archive/sqlite_db.h"
#include "sources/service_time.h"
#include "support/temp_files.h"

namespace loomhaven {
namespace {

using sources::SourceKey;

// 2024-05-01 08:00:00 in the service's time (UTC+8).
constexpr std::int64_t may_first = 1714521600;
// Added to may_first it keeps the clock at 08:00: may_first + day is 2024-05-02 08:00 in the
// service's time.
constexpr std::int64_t day = 86400;

// Builds a comment and, through the same type, its replies. All are stamped may_first whatever the
// time of their post, so t3, a post of 3 May, carries a comment of 1 May.
sources::PostComment comment(std::string uin, std::string name, std::string text,
                             std::vector<sources::PostComment> replies = {}) {
  return {"", std::move(uin), std::move(name), may_first, std::move(text), std::move(replies)};
}

sources::Post post(std::string tid, std::int64_t created, std::string text,
                   std::vector<sources::PostComment> comments = {}) {
  sources::Post p;
  p.tid = std::move(tid);
  p.uin = "10001";
  p.name = "小明";
  p.created = created;
  p.content = std::move(text);
  // Counts top-level comments without their replies, so t1 gets 1 and not 2. The size has to be
  // read before the next line moves the vector away.
  p.comment_count = static_cast<std::int64_t>(comments.size());
  p.comments = std::move(comments);
  return p;
}

// Takes the time before the writer, while the struct is filled with uin and name first and the
// time fourth; keep the two orders apart when adding a field.
sources::GuestbookMessage message(std::string id, std::int64_t time, std::string uin,
                                  std::string name, std::string text,
                                  std::vector<sources::GuestbookReply> replies = {}) {
  return {std::move(id),   std::move(uin), std::move(name),   time,
          std::move(text), false,          std::move(replies)};
}

class HeldListsTest : public ::testing::Test {
 protected:
  // Gives every test the same four posts and two guestbook messages. The run must begin first,
  // because both put helpers write under run_. The records go in oldest first, so a result that
  // comes back newest first is not simply the order of storing.
  void SetUp() override {
    run_ = archive.begin_run(HarvestMode::first, DateTime{2024, 6, 1});
    // The word 西湖 stands in the original's text and not in the forwarder's own, so a search that
    // finds t4 by it must have looked into the forward.
    sources::Post forward = post("t4", may_first + 3 * day, "转一下");
    forward.forward = sources::PostForward{"30003", "老王", "原文里的西湖"};
    put_posts({post("t1", may_first, "今天去西湖散步",
                    {comment("20002", "小红", "好羡慕", {comment("10001", "小明", "下次一起")})}),
               post("t2", may_first + day, "Ｈｅｌｌｏ World，早"),
               post("t3", may_first + 2 * day, "晚安", {comment("40004", "阿强", "晚安呀")}),
               forward});
    put_guestbook({message("g1", may_first, "20002", "小红", "来踩踩",
                           {{"10001", "小明", may_first, "谢谢来访"}}),
                   message("g2", may_first + day, "40004", "阿强", "新年快乐")});
  }

  // Stores the posts as one page of a fresh walk. Calling it again with a known tid brings that
  // post's new text, which the index test relies on.
  void put_posts(std::vector<sources::Post> posts) {
    SourceStore store(archive, run_);
    const SourceWalk walk = store.begin_walk(SourceKey::posts, false);
    sources::PostListPage page;
    page.head.kind = sources::ListAnswerKind::rows;
    // The count is taken while the vector is still full; after the move below it could no longer
    // be relied on.
    page.rows = posts.size();
    page.posts = std::move(posts);
    store.put_page(walk, static_cast<std::int64_t>(page.rows), page, std::nullopt);
  }
  void put_guestbook(std::vector<sources::GuestbookMessage> messages) {
    SourceStore store(archive, run_);
    const SourceWalk walk = store.begin_walk(SourceKey::guestbook, false);
    sources::GuestbookPage page;
    page.head.kind = sources::ListAnswerKind::rows;
    page.rows = messages.size();
    page.messages = std::move(messages);
    store.put_page(walk, static_cast<std::int64_t>(page.rows), page, std::nullopt);
  }

  // Searches in two steps as a window would: first the row ids that match, then the records of
  // those ids. The order checked by the tests is therefore the product of both calls.
  std::vector<std::string> found_posts(const MessageFilter& filter) {
    const auto rows = find_held_rows(archive, SourceKey::posts, filter);
    std::vector<std::string> tids;
    for (const sources::Post& p : held_posts_at(archive, rows)) tids.push_back(p.tid);
    return tids;
  }
  std::vector<std::string> found_messages(const MessageFilter& filter) {
    const auto rows = find_held_rows(archive, SourceKey::guestbook, filter);
    std::vector<std::string> ids;
    for (const auto& m : held_guestbook_at(archive, rows)) ids.push_back(m.id);
    return ids;
  }

  // Declared before the archive whose file lies in it: members are destroyed in reverse order, so
  // the archive goes first and its folder after it.
  testing::TempDir dir;
  Archive archive{Archive::file_in(dir.path())};
  std::int64_t run_ = 0;
};

MessageFilter text(std::string t) {
  MessageFilter filter;
  filter.text = std::move(t);
  return filter;
}

TEST_F(HeldListsTest, EveryFilterFindsWhatItShouldNewestFirst) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    MessageFilter filter;
    V posts;
  };
  MessageFilter may_second_on;
  may_second_on.from = DateTime{2024, 5, 2};
  MessageFilter until_may_second;
  // The bound is the last microsecond of the day. With midnight at its start, t2 of 08:00 that day
  // would fall outside.
  until_may_second.until = DateTime{2024, 5, 2, 23, 59, 59, 999999};
  // This person wrote no post, just the comment under t3, so a match has to come from the thread.
  MessageFilter commenter;
  commenter.person_uin = "40004";
  // 西湖 alone gives t4 and t1; the person narrows that to t1. The word is in the post and the
  // person in its comment, so the two conditions need not meet in the same entry.
  MessageFilter replier_with_text = text("西湖");
  replier_with_text.person_uin = "20002";
  // Three characters or more are the index cases, one or two the scan cases, so both paths need
  // their own rows here. The day-range rows also show that the post's own time decides: t3 is left
  // out by the end of 2 May although its comment is dated 1 May.
  const Case cases[] = {
      {"nothing given: everything", MessageFilter{}, V{"t4", "t3", "t2", "t1"}},
      {"a text through the index", text("西湖散"), V{"t1"}},
      {"the text of a forward's original", text("原文里"), V{"t4"}},
      {"a comment's text", text("好羡慕"), V{"t1"}},
      {"a reply's text", text("下次一起"), V{"t1"}},
      {"folded: full width and case", text("hello"), V{"t2"}},
      {"two characters, by a scan, in texts and threads", text("西湖"), V{"t4", "t1"}},
      {"one character in a comment", text("呀"), V{"t3"}},
      {"what is nowhere", text("不存在的字"), V{}},
      {"operators are plain text", text("\"OR*"), V{}},
      {"from a day on (the service's time)", may_second_on, V{"t4", "t3", "t2"}},
      {"until the end of a day", until_may_second, V{"t2", "t1"}},
      {"a person in a thread", commenter, V{"t3"}},
      {"a person and a text together", replier_with_text, V{"t1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(found_posts(c.filter), c.posts);
  }
}

TEST_F(HeldListsTest, TheGuestbookIsSearchedByItsTextTheRepliesAndTheWriter) {
  using V = std::vector<std::string>;
  EXPECT_EQ(found_messages(MessageFilter{}), (V{"g2", "g1"}));
  EXPECT_EQ(found_messages(text("新年快")), V{"g2"});
  EXPECT_EQ(found_messages(text("谢谢来访")), V{"g1"}) << "the owner's reply";
  MessageFilter writer;
  writer.person_uin = "40004";
  EXPECT_EQ(found_messages(writer), V{"g2"});
  // The owner wrote neither message, only the reply under g1.
  MessageFilter owner;
  owner.person_uin = "10001";
  EXPECT_EQ(found_messages(owner), V{"g1"}) << "the owner as the replier";
}

TEST_F(HeldListsTest, TheIndexFollowsATextMadeWholeAndNewComments) {
  // The detail of a post brings its whole text and a new comment: the old words are gone
  // from the index, the new ones found.
  SourceStore store(archive, run_);
  store.put_post_detail(
      "t3", "晚安，明天见",
      {comment("40004", "阿强", "晚安呀"), comment("50005", "小李", "明天去爬山")});
  EXPECT_EQ(found_posts(text("明天见")), std::vector<std::string>{"t3"});
  EXPECT_EQ(found_posts(text("去爬山")), std::vector<std::string>{"t3"});
  // Same tid, new text. The three-character search below takes the index path, where a stale entry
  // would still answer; 湖边 has two characters and checks the scan.
  put_posts({post("t1", may_first, "今天去湖边")});
  EXPECT_TRUE(found_posts(text("西湖散")).empty()) << "the changed text's old words";
  EXPECT_EQ(found_posts(text("湖边")), std::vector<std::string>{"t1"});
}

TEST_F(HeldListsTest, APageReadsItsRowsInTheOrderGivenAndLeavesOutWhatIsNotThere) {
  const auto rows = find_held_rows(archive, SourceKey::posts, MessageFilter{});
  ASSERT_EQ(rows.size(), 4u);
  // With rows holding t4, t3, t2, t1, this asks for t2, an id no record has, and t4: two posts
  // come back, in the order asked and not by time.
  const std::vector<std::int64_t> page{rows[2], 999999, rows[0]};
  const auto posts = held_posts_at(archive, page);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].tid, "t2");
  EXPECT_EQ(posts[1].tid, "t4");
  // Must stop the test when the forward is absent, since the next line dereferences it.
  ASSERT_TRUE(posts[1].forward);
  EXPECT_EQ(posts[1].forward->name, "老王");
  const auto first = held_posts_at(archive, std::vector<std::int64_t>{rows[3]});
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].comments.size(), 1u);
  EXPECT_EQ(first[0].comments[0].replies.at(0).content, "下次一起");
}

TEST_F(HeldListsTest, ThePeopleOfAListAreEveryoneInItMostOftenFirst) {
  // The forward's original author, 30003, is not among the three people, so being quoted is not an
  // appearance.
  const auto people =
      fold_held_texts(read_held_texts(archive, SourceKey::posts), SourceKey::posts).people;
  ASSERT_EQ(people.size(), 3u);
  EXPECT_EQ(people[0].uin, "10001") << "the author of four posts and a reply";
  EXPECT_EQ(people[0].appearances, 5);
  std::vector<std::string> rest{people[1].uin, people[2].uin};
  // Both appear once, and the order of a tie is not promised here, so they are sorted before
  // comparing.
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"20002", "40004"}));
  const auto writers =
      fold_held_texts(read_held_texts(archive, SourceKey::guestbook), SourceKey::guestbook).people;
  ASSERT_EQ(writers.size(), 3u);
  EXPECT_EQ(writers[2].appearances, 1);
}

// Runs each search twice, over texts folded in memory and through the database alone, and demands
// equal rows, first by text and then with a person added.
TEST_F(HeldListsTest, ShortTextsFoundInTheFoldedTextsAsSqliteFindsThem) {
  for (const SourceKey source : {SourceKey::posts, SourceKey::guestbook}) {
    const HeldTexts texts = fold_held_texts(read_held_texts(archive, source), source);
    for (const char* t : {"西湖", "呀", "ｈ", "来", "谢谢", "原文", "晚", "\n"}) {
      SCOPED_TRACE(t);
      MessageFilter filter = text(t);
      EXPECT_EQ(find_held_rows(archive, source, filter, texts),
                find_held_rows(archive, source, filter));
      filter.person_uin = "40004";
      EXPECT_EQ(find_held_rows(archive, source, filter, texts),
                find_held_rows(archive, source, filter));
    }
  }
  // Nothing is found across a post's text and its thread.
  const HeldTexts texts =
      fold_held_texts(read_held_texts(archive, SourceKey::posts), SourceKey::posts);
  // 步 ends t1's text and 好 begins its comment, so this would match if the two were joined
  // directly.
  EXPECT_TRUE(find_held_rows(archive, SourceKey::posts, text("步好"), texts).empty());
}

TEST(HeldListsMigration, AnArchiveOfTheLastFormatHasItsListsIndexedWhenBroughtUp) {
  testing::TempDir dir;
  const auto file = Archive::file_in(dir.path());
  {
    // The inner scope closes the archive before its file is opened directly below.
    Archive archive(file);
    SourceStore store(archive, archive.begin_run(HarvestMode::first, DateTime{2024, 6, 1}));
    const SourceWalk walk = store.begin_walk(SourceKey::posts, false);
    sources::PostListPage page;
    page.head.kind = sources::ListAnswerKind::rows;
    page.rows = 1;
    page.posts = {post("t1", may_first, "旧格式里的说说")};
    store.put_page(walk, 1, page, std::nullopt);
  }
  {
    // As an archive of the format before: no index of the lists.
    sqlite::Database db(file.string(), SQLITE_OPEN_READWRITE);
    // Takes away the index and sets the older format number while the post itself stays, so a
    // later hit must come from an index built on opening.
    db.execute(
        "DROP TRIGGER posts_search_insert; DROP TRIGGER posts_search_update; "
        "DROP TRIGGER guestbook_search_insert; DROP TRIGGER guestbook_search_update; "
        "DROP TABLE post_search; DROP TABLE guestbook_search; DROP INDEX posts_in_list_order; "
        "DROP INDEX guestbook_in_list_order; PRAGMA user_version = 6;");
  }
  Archive archive(file);
  EXPECT_EQ(find_held_rows(archive, SourceKey::posts, text("格式里")).size(), 1u);
}

}  // namespace
}  // namespace loomhaven
