// The owner's lists of the service double's generated account, read back from an archive as
// a harvest leaves it, merged into the feed's lists: every post the feed shows (with its
// clock time, or its date alone) is its post of the list and nothing else, so that each post
// counts once; the guestbook, which the double's feed never shows, adds every message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "archive/archive.h"
#include "archive/held_source_lists.h"
#include "archive_filler/generated_archive.h"
#include "harvest/post_processing.h"
#include "memories/owner_history.h"
#include "sources/service_time.h"
#include "support/recording_sinks.h"
#include "support/temp_files.h"

namespace loomhaven::memories {
namespace {

using loomhaven::testing::RecordingStatus;
using loomhaven::testing::TempDir;

class GeneratedOwnerHistory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    archive_filler::GeneratedAccount account;
    account.items = 2500;
    account.day_only_times = true;
    account.owner_lists = true;
    account.guestbook = 60;
    Archive archive(archive_filler::write_generated_archive(folder_->path(), account));
    SessionState state;
    state.set_login_user(std::make_shared<User>(account.uin, account.nickname));
    archive.load_into(state, Endpoints::from_build());
    RecordingStatus status;
    clean_content(state, status);
    feed_ = new StateSnapshot(state.snapshot());
    owner_ = new sources::SourceLists(held_source_lists(archive));
  }

  static void TearDownTestSuite() {
    delete owner_;
    delete feed_;
    delete folder_;
  }

  static std::size_t kept_from_feed(const std::vector<MessagePtr>& merged,
                                    const std::vector<MessagePtr>& feed) {
    const std::unordered_set<MessagePtr> items(feed.begin(), feed.end());
    return static_cast<std::size_t>(std::count_if(
        merged.begin(), merged.end(), [&](const MessagePtr& m) { return items.contains(m); }));
  }

  static inline TempDir* folder_ = nullptr;
  static inline StateSnapshot* feed_ = nullptr;
  static inline sources::SourceLists* owner_ = nullptr;
};

TEST_F(GeneratedOwnerHistory, EveryPostTheFeedShowsIsItsPostOfTheListAndCountsOnce) {
  ASSERT_TRUE(owner_->posts && owner_->guestbook);
  const std::vector<sources::Post>& posts = *owner_->posts;
  // The account is what the test needs: posts the feed never showed, and posts it shows
  // with their date alone as well as with their clock time.
  ASSERT_GT(posts.size(), feed_->user_says.size() + 100);
  const auto date_alone =
      std::count_if(feed_->user_says.begin(), feed_->user_says.end(),
                    [](const MessagePtr& m) { return m->time_grain == TimeGrain::day; });
  ASSERT_GT(date_alone, 10);

  const StateSnapshot merged = with_owner_lists(*feed_, *owner_);
  const std::size_t unmatched = kept_from_feed(merged.user_says, feed_->user_says);
  EXPECT_EQ(unmatched, 0u) << "each of the feed's own posts is one of the list's";
  EXPECT_EQ(merged.user_says.size(), posts.size() + unmatched);
  // Each post once: the records are the list's, texts and times as it gives them.
  std::multiset<std::pair<std::string, std::string>> expected;
  for (const sources::Post& p : posts) {
    expected.emplace(p.content, sources::service_time(p.created)->to_text());
  }
  std::multiset<std::pair<std::string, std::string>> got;
  for (const MessagePtr& m : merged.user_says) got.emplace(*m->content, m->time->to_text());
  EXPECT_EQ(got, expected);

  // The double's guestbook is none of the feed's guestbook items.
  EXPECT_EQ(kept_from_feed(merged.leaves, feed_->leaves), feed_->leaves.size());
  EXPECT_EQ(merged.leaves.size(), feed_->leaves.size() + owner_->guestbook->size());
  // all_messages gains the posts the feed never showed and every guestbook message.
  EXPECT_EQ(merged.all_messages.size(), feed_->all_messages.size() +
                                            (posts.size() - feed_->user_says.size()) +
                                            owner_->guestbook->size());
  EXPECT_TRUE(
      std::is_sorted(merged.all_messages.begin(), merged.all_messages.end(),
                     [](const MessagePtr& a, const MessagePtr& b) { return *a->time > *b->time; }));
}

// The same list changed so that no post is any of the feed's items: every item stays beside
// the posts. A minute earlier still leaves most posts on the day a date alone names.
TEST_F(GeneratedOwnerHistory, APostOfAnotherTimeOrAnotherTextIsNoneOfTheFeeds) {
  struct Change {
    const char* name;
    void (*apply)(sources::Post&);
    bool dates_alone_differ;
  };
  const Change changes[] = {
      {"a day later", [](sources::Post& p) { p.created += 86400; }, true},
      {"a word more", [](sources::Post& p) { p.content += "！"; }, true},
      {"the last second of the minute before",
       [](sources::Post& p) { p.created = p.created / 60 * 60 - 1; }, false},
  };
  const auto of_grain = [](const std::vector<MessagePtr>& list, TimeGrain grain) {
    return static_cast<std::size_t>(std::count_if(
        list.begin(), list.end(), [grain](const MessagePtr& m) { return m->time_grain == grain; }));
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    sources::SourceLists changed = *owner_;
    for (sources::Post& p : *changed.posts) change.apply(p);
    const StateSnapshot merged = with_owner_lists(*feed_, changed);
    std::vector<MessagePtr> kept;
    const std::unordered_set<MessagePtr> items(feed_->user_says.begin(), feed_->user_says.end());
    std::copy_if(merged.user_says.begin(), merged.user_says.end(), std::back_inserter(kept),
                 [&](const MessagePtr& m) { return items.contains(m); });
    EXPECT_EQ(merged.user_says.size(), changed.posts->size() + kept.size());
    EXPECT_EQ(of_grain(kept, TimeGrain::hour), of_grain(feed_->user_says, TimeGrain::hour));
    if (change.dates_alone_differ) {
      EXPECT_EQ(kept.size(), feed_->user_says.size());
    } else {
      EXPECT_LT(of_grain(kept, TimeGrain::day), of_grain(feed_->user_says, TimeGrain::day) / 10);
    }
  }
}

}  // namespace
}  // namespace loomhaven::memories
