// The owner's post list and guestbook through whole runs of loomhaven-cli against the
// service double: every post and message held against the service's own count, long posts
// whole with every comment, an update of a few requests, a busy list and an early empty
// answer waited out, never taken for the end.
#include <nlohmann/json.hpp>

#include "archive/archive.h"
#include "archive/source_store.h"
#include "archive_run_fixture.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::ArchiveRun;
using testing::lists_into;
using testing::status_of;

fakeqzone::Options lists_account() {
  fakeqzone::Options options = testing::account_options();
  // A feed of one page: these runs are about the owner's lists.
  options.items = 100;
  // The tests read this total back through posts_total(), so it can change here alone.
  options.posts = 80;  // the feed's own posts and more that never reached the feed
  // The tests below repeat 23 as a plain number, in the status text and in the counts of held
  // messages, so a change here has to be made there too.
  options.guestbook = 23;
  return options;
}

class OwnerListsRun : public ArchiveRun {
 protected:
  fs::path base() const { return root_ / "base"; }
  fs::path folder() const { return base() / account; }
  // Reads the archive itself, not the run's output. The Archive lives for this one call, so the
  // test holds none open while the next run works on the same folder.
  std::vector<sources::Post> held_posts() {
    Archive archive(Archive::file_in(folder()));
    return SourceStore(archive, 0).posts();
  }
  std::size_t held_guestbook() {
    Archive archive(Archive::file_in(folder()));
    return SourceStore(archive, 0).guestbook().size();
  }
};

TEST_F(OwnerListsRun, AWholeRunHoldsEveryPostAndMessageWholeAndSaysSo) {
  fakeqzone::FakeQzone fake(lists_account());
  fake.start();
  ASSERT_EQ(next_run(fake, lists_into(base())), exit_code::success) << run_err();

  const auto posts = held_posts();
  ASSERT_EQ(posts.size(), static_cast<std::size_t>(fake.posts_total()));
  EXPECT_EQ(held_guestbook(), static_cast<std::size_t>(fake.guestbook_total()));
  std::map<std::string, sources::Post> by_tid;
  // Keyed by tid, a post held twice would take one entry: N rows with one tid repeated give N-1
  // keys. The size check above still passes then, but at() below throws for the tid left out, and
  // the test fails.
  for (const auto& p : posts) by_tid[p.tid] = p;
  int long_posts = 0;
  for (int i = 0; i < fake.posts_total(); ++i) {
    const auto expected = fake.post(i);
    SCOPED_TRACE(expected.tid);
    const auto& held = by_tid.at(expected.tid);
    EXPECT_EQ(held.content, expected.content) << "the whole text";
    EXPECT_FALSE(held.content_cut);
    EXPECT_EQ(held.comments.size(), expected.comments.size()) << "every comment";
    long_posts += expected.long_text ? 1 : 0;
  }
  // Without a long post in the account, the comparison of texts above would pass without showing
  // that long ones arrive whole.
  EXPECT_GT(long_posts, 0) << "the account has long posts to fetch whole";

  EXPECT_TRUE(fs::exists(folder() / (std::string(account) + "_全部说说_data.json")));
  EXPECT_TRUE(fs::exists(folder() / (std::string(account) + "_留言板_data.json")));

  ASSERT_EQ(next_run(fake, status_of(base())), exit_code::success);
  // The status line gives two counts, the posts backed up and the posts the service has. Equal
  // numbers mean that none is missing.
  EXPECT_NE(run_out().find("全部说说：已备份 " + std::to_string(fake.posts_total()) +
                           " 条，服务端共 " + std::to_string(fake.posts_total()) + " 条"),
            std::string::npos)
      << run_out();
  EXPECT_NE(run_out().find("留言板：已备份 23 条，服务端共 23 条"), std::string::npos) << run_out();
}

TEST_F(OwnerListsRun, AnUpdateAsksForWhatIsNewOnly) {
  fakeqzone::FakeQzone fake(lists_account());
  fake.start();
  ASSERT_EQ(next_run(fake, lists_into(base())), exit_code::success) << run_err();
  // Forgets the first harvest's requests, so that the limits below count the update alone.
  fake.clear_requests();
  ASSERT_EQ(next_run(fake, lists_into(base())), exit_code::success) << run_err();
  EXPECT_LE(fake.requests_to(fake.post_list_path()).size(), 2u);
  EXPECT_LE(fake.requests_to(fake.guestbook_path()).size(), 2u);
  EXPECT_TRUE(fake.requests_to(fake.post_detail_path()).empty())
      << "posts held whole are not asked for again";
}

TEST_F(OwnerListsRun, ABusyListAndAnEarlyEmptyAnswerAreWaitedOutNeverTakenForTheEnd) {
  fakeqzone::FakeQzone fake(lists_account());
  fake.start();
  // The post list gets both faults in one run, the guestbook only the early end. The faults are
  // set before the run, so the first harvest into an empty folder has to get past them.
  fake.set_list_busy(fakeqzone::ListSource::post_list, 3);
  fake.set_list_ends_early(fakeqzone::ListSource::post_list, 2);
  fake.set_list_ends_early(fakeqzone::ListSource::guestbook, 2);
  ASSERT_EQ(next_run(fake, lists_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(held_posts().size(), static_cast<std::size_t>(fake.posts_total()));
  EXPECT_EQ(held_guestbook(), 23u);
}

TEST_F(OwnerListsRun, AListThatStaysShortEndsWithRefusedAndTheNextRunGoesOn) {
  fakeqzone::FakeQzone fake(lists_account());
  fake.start();
  // With -1 the list stays short for the whole run, until the 0 below turns the fault off.
  fake.set_list_ends_early(fakeqzone::ListSource::guestbook, -1);
  Options impatient = lists_into(base());
  // With no patience the run gives up on the short list and exits with refused, where the test
  // before this one waits and succeeds.
  impatient.patience = std::chrono::minutes(0);
  EXPECT_EQ(next_run(fake, impatient), exit_code::refused);
  // Only the fixed words are matched, "backed up" here and "missing" on the next line, so the test
  // does not depend on how many messages came before the list ended.
  EXPECT_NE(run_err().find("留言板：已备份 "), std::string::npos) << run_err();
  EXPECT_NE(run_err().find("，缺 "), std::string::npos) << run_err();
  EXPECT_LT(held_guestbook(), 23u);

  fake.set_list_ends_early(fakeqzone::ListSource::guestbook, 0);
  // The same base folder is used again, so this run starts from what the refused one left. Exactly
  // 23 at the end means that the missing messages were added and none was stored twice.
  ASSERT_EQ(next_run(fake, lists_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(held_guestbook(), 23u);
}

}  // namespace
}  // namespace loomhaven::cli
