// The owner's lists in the archive: each record once under its own id however often it is
// seen, never a cut text or fewer comments over what was held, the walks' checkpoints for
// a resume, and the figures against the service's count with what went upstream apart.
#include "archive/source_store.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"

namespace loomhaven {
namespace {

using sources::SourceKey;

// The comments take their index as id, so a post made with 3 comments carries ids 0, 1 and 2, and
// the same tid made later with 1 carries only id 0: a true subset of what was held.
sources::Post post(const std::string& tid, std::string content, bool cut = false,
                   int comments = 0) {
  sources::Post p;
  p.tid = tid;
  p.uin = "123";
  p.name = "小明";
  p.created = 1700000000;
  p.content = std::move(content);
  p.content_cut = cut;
  p.comment_count = comments;
  for (int i = 0; i < comments; ++i) {
    p.comments.push_back({std::to_string(i), "222", "小红", 1700000100, "评论", {}});
  }
  return p;
}

// total is the service's count for the entire list and may differ from the rows on this page. rows
// has to be set before posts is moved from, since a moved-from vector has no dependable size.
sources::PostListPage page_of(std::vector<sources::Post> posts, std::int64_t total) {
  sources::PostListPage page;
  page.head.kind = sources::ListAnswerKind::rows;
  page.head.total = total;
  page.rows = posts.size();
  page.posts = std::move(posts);
  return page;
}

class SourceStoreTest : public ::testing::Test {
 protected:
  // Each call begins another run in the same archive, so a second store built on it plays the part
  // of the next process.
  std::int64_t run() { return archive.begin_run(HarvestMode::first, DateTime{2024, 5, 1}); }

  testing::TempDir dir;
  // Declared after dir because it needs that path: members are built in this order and destroyed
  // in reverse, so the archive goes before dir does.
  Archive archive{Archive::file_in(dir.path())};
};

TEST_F(SourceStoreTest, ARecordIsHeldOnceAndNeverWorsened) {
  SourceStore store(archive, run());
  const SourceWalk walk = store.begin_walk(SourceKey::posts, false);
  const KeptAnswer answer{"20240501T000000Z.warc.gz", 10, 20, {}};
  auto receipt = store.put_page(
      walk, 2, page_of({post("a", "whole text", false, 3), post("b", "cut", true)}, 2), answer);
  EXPECT_EQ(receipt.new_rows, 2);
  // Seen again with the text cut and fewer comments: what was held stays.
  receipt = store.put_page(walk, 2, page_of({post("a", "whole", true, 1)}, 2), std::nullopt);
  // A poorer copy still counts as a known row, not as a new one or a failure.
  EXPECT_EQ(receipt.known_rows, 1);
  store.put_post_detail("b", "cut, and the rest", {});

  const auto posts = store.posts();
  ASSERT_EQ(posts.size(), 2u);
  // Picked by tid, so the test does not depend on the order posts() returns.
  const auto& a = posts[0].tid == "a" ? posts[0] : posts[1];
  const auto& b = posts[0].tid == "b" ? posts[0] : posts[1];
  EXPECT_EQ(a.content, "whole text");
  EXPECT_FALSE(a.content_cut);
  EXPECT_EQ(a.comments.size(), 3u);
  EXPECT_EQ(b.content, "cut, and the rest");
  // "b" was wanted for its cut text until the detail came; "a" must not be wanted again just
  // because a later page showed it cut.
  EXPECT_TRUE(store.posts_wanting_detail().empty());
}

TEST_F(SourceStoreTest, AWalkResumesBeforeItsCheckpointAndUpdatesOnceWhole) {
  {
    // The inner scope ends this store without end_walk, which leaves the walk open for the next
    // store to find.
    SourceStore store(archive, run());
    const SourceWalk first = store.begin_walk(SourceKey::posts, false);
    EXPECT_FALSE(first.update);
    store.put_page(first, 40, page_of({post("a", "x")}, 96), std::nullopt);
    // Killed here: the walk stays open.
  }
  SourceStore store(archive, run());
  const SourceWalk resumed = store.begin_walk(SourceKey::posts, false);
  EXPECT_TRUE(resumed.resumed);
  // The checkpoint was 40 and the walk starts again at 20. Rows read twice do no harm, as a tid
  // already held is not added again.
  EXPECT_EQ(resumed.position, 20) << "a page before the checkpoint";
  EXPECT_EQ(resumed.service_total, 96);
  // Ending the walk as whole is what turns the next one, begun without full, into an update from
  // position 0.
  store.end_walk(resumed, true);
  const SourceWalk update = store.begin_walk(SourceKey::posts, false);
  EXPECT_TRUE(update.update);
  EXPECT_EQ(update.position, 0);
  store.end_walk(update, true);
  EXPECT_FALSE(store.begin_walk(SourceKey::posts, true).update) << "--full walks whole again";
}

TEST_F(SourceStoreTest, FiguresCountWhatTheLastWholeWalkNoLongerFound) {
  SourceStore store(archive, run());
  const SourceWalk first = store.begin_walk(SourceKey::posts, true);
  store.put_page(first, 3, page_of({post("a", "1"), post("b", "2"), post("c", "3")}, 3),
                 std::nullopt);
  store.end_walk(first, true);
  EXPECT_EQ(store.figures(SourceKey::posts).missing(), 0);

  // "b" deleted upstream; the service counts 3 again, with a new "d".
  const SourceWalk second = store.begin_walk(SourceKey::posts, true);
  store.put_page(second, 3, page_of({post("d", "4"), post("a", "1"), post("c", "3")}, 3),
                 std::nullopt);
  store.end_walk(second, true);
  const SourceFigures figures = store.figures(SourceKey::posts);
  // Held are a, b, c and d, with b not seen by the second walk. Missing is then 3 - (4 - 1) = 0.
  EXPECT_EQ(figures.held, 4);
  EXPECT_EQ(figures.gone_upstream, 1);
  EXPECT_EQ(figures.service_total, 3);
  EXPECT_EQ(figures.missing(), 0);
  EXPECT_EQ(store.posts().size(), 4u) << "a post deleted upstream stays";
  EXPECT_EQ(figures.pictures_counted, 0);

  // A walk that ends short of the count leaves the shortfall in the figures.
  const SourceWalk third = store.begin_walk(SourceKey::posts, true);
  store.put_page(third, 1, page_of({post("d", "4")}, 6), std::nullopt);
  // 6 - (4 - 1) = 3: b still counts as gone, while a and c, not yet seen by this open walk, do
  // not.
  EXPECT_EQ(store.figures(SourceKey::posts).missing(), 3);
}

TEST_F(SourceStoreTest, GuestbookMessagesAreHeldOnceWithTheirReplies) {
  SourceStore store(archive, run());
  const SourceWalk walk = store.begin_walk(SourceKey::guestbook, false);
  sources::GuestbookPage page;
  page.head.kind = sources::ListAnswerKind::rows;
  page.head.total = 1;
  page.rows = 1;
  page.messages.push_back(
      {"9001", "222", "小红", 1714523400, "你好", true, {{"123", "小明", 1714530000, "收到"}}});
  EXPECT_EQ(store.put_page(walk, 1, page, std::nullopt).new_rows, 1);
  // The same message comes back without its reply, as the poorer copy.
  page.messages[0].replies.clear();
  EXPECT_EQ(store.put_page(walk, 1, page, std::nullopt).known_rows, 1);
  const auto messages = store.guestbook();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].is_private);
  ASSERT_EQ(messages[0].replies.size(), 1u) << "fewer replies never replace more";
  EXPECT_EQ(messages[0].replies[0].content, "收到");
}

}  // namespace
}  // namespace loomhaven
