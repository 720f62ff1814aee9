/*
 * Writes a small archive, opens it through ArchiveSession and checks the lists, searches and
 * avatars it gives. The data goes from feed items into the file, from there through load_lists
 * into a SessionState, and then as a snapshot's lists through prepare into search. load_lists has
 * to come first, since the searches work on the lists it fills. The second test runs the same
 * searches from several threads while warm_up is working.
 */
#include <gtest/gtest.h>

#include <thread>

#include "archive/archive_session.h"
#include "archive_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::feed_item;
using testing::ItemSpec;
using testing::test_endpoints;

// Uin 10001 is the account's owner and is named 小明; others get a name made from their uin, such as
// 访客20002. The owner's name must match the one the texts below begin with.
FeedItem item(const std::string& uin, const std::string& time, const std::string& content) {
  ItemSpec spec;
  spec.uin = uin;
  spec.name = uin == "10001" ? "小明" : "访客" + uin;
  spec.time_text = time;
  spec.content = content;
  return feed_item(spec);
}

// The archive closes on return, so the session opens a file nobody else holds. Neither the run nor
// the walk is ended: a committed page is enough for the lists.
fs::path write_archive(const fs::path& folder) {
  const fs::path file = Archive::file_in(folder);
  Archive archive(file);
  archive.set_account("10001", "小明");
  archive.set_account_avatar("小明's avatar", DateTime{2024, 5, 20, 12, 0, 0});
  archive.set_person_avatar("20002", "访客's avatar", DateTime{2024, 5, 20, 12, 0, 0});
  const auto run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
  const auto walk = archive.start_walk(WalkKind::full, run).id;
  // Newest first, as a feed gives them: three posts by the owner and one message left by a
  // visitor. 火锅 is in the first three, but 吃火锅 only in the first, since the third has 吃了火锅.
  const std::vector<FeedItem> items = {
      item("10001", "2024年5月3日 08:00", "小明 ：今天吃火锅"),
      item("20002", "2024年5月2日 08:00", "访客20002 在 小明 的空间留言：火锅好吃吗"),
      item("10001", "2023年1月2日 08:00", "小明 ：去年也吃了火锅"),
      item("10001", "2022年7月2日 08:00", "小明 ：看电影"),
  };
  archive.commit_page(PageToCommit{walk, run, 0, 100, &items});
  return file;
}

TEST(ArchiveSession, FillsTheListsAsAHarvestWouldAndSearchesThem) {
  testing::TempDir dir;
  const fs::path file = write_archive(dir.path() / "10001");
  testing::RecordingStatus status;
  SessionState state;
  // The state starts with the wrong user and a stray message. Loading must replace both, so the
  // list below holds 4 messages and not 5.
  state.set_login_user(std::make_shared<User>("999", "someone else", test_endpoints()));
  state.all_messages.push_back(std::make_shared<Message>());  // left over from before

  ArchiveSession session(file, test_endpoints());
  const auto account = session.load_lists(state, status);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->uin, "10001");
  ASSERT_TRUE(state.login_user());
  EXPECT_EQ(state.login_user()->username, "小明");
  // The output folder is the one the archive lies in, so exports land beside it.
  EXPECT_EQ(state.output_folder(), (dir.path() / "10001").string());
  const StateSnapshot lists = state.snapshot();
  EXPECT_EQ(lists.all_messages.size(), 4u);
  ASSERT_EQ(lists.user_says.size(), 3u);
  EXPECT_EQ(lists.leaves.size(), 1u);

  // Each text is read without a check, so this is only for messages that have content.
  const auto contents = [](const std::vector<MessagePtr>& found) {
    std::vector<std::string> texts;
    for (const auto& m : found) texts.push_back(*m->content);
    return texts;
  };
  // Post-processing took the owner's name out of the posts; the order is the list's.
  EXPECT_EQ(
      contents(session.search(session.prepare(lists.user_says), MessageFilter{"火锅", {}, {}, {}})),
      (std::vector<std::string>{"今天吃火锅", "去年也吃了火锅"}));
  // The search text must occur unbroken: 今天吃火锅 has the same characters but for 了, and is not
  // found.
  EXPECT_EQ(contents(session.search(session.prepare(lists.user_says),
                                    MessageFilter{"吃了火锅", {}, {}, {}})),
            (std::vector<std::string>{"去年也吃了火锅"}));
  // Here a person's uin narrows the search as well. Comparing the lists compares pointers, so the
  // search must return the very messages it was given and not copies.
  EXPECT_EQ(
      session.search(session.prepare(lists.all_messages), MessageFilter{"火锅", {}, {}, "20002"}),
      lists.leaves);
  // A filter with nothing set lets the whole list through in its order.
  EXPECT_EQ(session.search(session.prepare(lists.user_says), MessageFilter{}), lists.user_says);
  EXPECT_TRUE(
      session.search(session.prepare(lists.leaves), MessageFilter{"电影", {}, {}, {}}).empty());

  // The avatars the pages show without network: the account's own, and a person's.
  EXPECT_EQ(session.stored_avatar("10001"), "小明's avatar");
  EXPECT_EQ(session.stored_avatar("20002"), "访客's avatar");
  EXPECT_FALSE(session.stored_avatar("30003"));
}

// The window searches from several threads at once, while the texts are still being
// folded ahead of time: every search gives the answer one search alone gives.
TEST(ArchiveSession, SearchesFromManyThreadsWhileTheTextsAreFolded) {
  testing::TempDir dir;
  const fs::path file = write_archive(dir.path() / "10001");
  testing::RecordingStatus status;
  SessionState state;
  ArchiveSession session(file, test_endpoints());
  session.load_lists(state, status);
  const StateSnapshot lists = state.snapshot();
  // Prepared once and shared by all the searching threads.
  const SearchableList all = session.prepare(lists.all_messages);

  std::vector<std::thread> threads;
  // Sized before any thread starts and not resized after. Each thread writes only its own element,
  // so the results need no lock.
  std::vector<std::size_t> found(8, 0);
  threads.emplace_back([&] { session.warm_up(); });
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The index is copied because the loop goes on changing it. The rest is taken by reference and
    // stays valid because the threads are joined in this function.
    threads.emplace_back([&, i] {
      const MessageFilter filter{i % 2 == 0 ? "火锅" : "吃火锅", {}, {}, {}};
      found[i] = session.search(all, filter).size();
      EXPECT_TRUE(session.stored_avatar("10001"));
    });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Even threads search 火锅 and find 3 messages; odd ones search 吃火锅 and find 1.
    EXPECT_EQ(found[i], i % 2 == 0 ? 3U : 1U) << i;
  }
}

}  // namespace
}  // namespace loomhaven
