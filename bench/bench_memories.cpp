// Memories of an archive of 100,000 messages (the generated feed, about 34 years): reading
// the archive's lists and gathering the items memories count, done once when an archive
// opens; the owner's 10,000 posts and 1,000 guestbook messages merged into the feed's lists
// before that; then the review of its largest year, which a tap on the chart waits for, and
// 那年今日 for one day.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "archive/local_pictures.h"
#include "archive_filler/generated_archive.h"
#include "harvest/post_processing.h"
#include "memories/on_this_day.h"
#include "memories/owner_history.h"
#include "memories/year_review.h"
#include "sources/service_time.h"

namespace loomhaven::memories {
namespace {

constexpr int message_count = 100000;
constexpr std::size_t post_count = 10000;
constexpr std::size_t guestbook_count = 1000;

class SilentStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

// The owner's lists as the archive gives them: every other post one that the feed shows,
// in its minute (or on its day) with its text, the rest never in the feed; guestbook
// messages at the times of the feed's, in other words.
sources::SourceLists owner_lists_beside(const StateSnapshot& lists) {
  sources::SourceLists owner;
  auto& posts = owner.posts.emplace();
  for (std::size_t i = 0; posts.size() < post_count && i < lists.user_says.size(); ++i) {
    const Message& shown = *lists.user_says[i];
    if (!shown.time || !shown.content) continue;
    sources::Post post;
    post.tid = std::to_string(i);
    post.uin = lists.now_login_user->uin;
    post.name = lists.now_login_user->username;
    post.created = sources::unix_seconds_of_service_time(*shown.time) + 17;
    post.content = i % 2 == 0 ? *shown.content : "不在动态里的说说 " + std::to_string(i);
    posts.push_back(std::move(post));
  }
  auto& guestbook = owner.guestbook.emplace();
  for (std::size_t i = 0; guestbook.size() < guestbook_count && i < lists.leaves.size(); ++i) {
    const Message& shown = *lists.leaves[i];
    if (!shown.time) continue;
    sources::GuestbookMessage message;
    message.id = std::to_string(i);
    message.uin = "20002";
    message.name = "访客";
    message.time = sources::unix_seconds_of_service_time(*shown.time) + 30;
    message.content = "留言板上的留言 " + std::to_string(i);
    guestbook.push_back(std::move(message));
  }
  return owner;
}

struct Fixture {
  std::filesystem::path base;
  std::filesystem::path folder;
  StateSnapshot lists;
  MemoryItems items;
  sources::SourceLists owner;
  int largest_year = 0;
  std::size_t largest_count = 0;

  Fixture() {
    base = std::filesystem::temp_directory_path() /
           ("loomhaven-bench-memories-" + std::to_string(getpid()));
    archive_filler::GeneratedAccount account;
    account.items = message_count;
    account.day_only_times = true;
    const auto file = archive_filler::write_generated_archive(base, account);
    folder = file.parent_path();
    Archive archive(file);
    SessionState state;
    state.set_login_user(std::make_shared<User>(account.uin, account.nickname));
    archive.load_into(state, Endpoints::from_build());
    SilentStatus silent;
    clean_content(state, silent);
    lists = state.snapshot();
    items = memory_items(lists);
    owner = owner_lists_beside(lists);
    for (const int year : review_years(items)) {
      const auto count = static_cast<std::size_t>(
          std::count_if(items.dated.begin(), items.dated.end(),
                        [year](const MemoryItem& item) { return item.time.year == year; }));
      if (count > largest_count) {
        largest_count = count;
        largest_year = year;
      }
    }
  }
  ~Fixture() { std::filesystem::remove_all(base); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_GatherMemoryItems(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(memory_items(f.lists));
  state.counters["dated_items"] = static_cast<double>(f.items.dated.size());
}

// Linear in the lists: the records are found by their minute, day or text.
void BM_WithOwnerLists(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t says = 0;
  for (auto _ : state) {
    const StateSnapshot merged = with_owner_lists(f.lists, f.owner);
    says = merged.user_says.size();
    benchmark::DoNotOptimize(merged.all_messages.data());
  }
  state.counters["feed_messages"] = static_cast<double>(f.lists.all_messages.size());
  state.counters["feed_says"] = static_cast<double>(f.lists.user_says.size());
  state.counters["posts"] = static_cast<double>(f.owner.posts->size());
  state.counters["merged_says"] = static_cast<double>(says);
}

// The pictures are looked for on disk, as the window does; the archive holds none here,
// so every look is a miss, the dearer case.
void BM_LargestYearReview(benchmark::State& state) {
  Fixture& f = fixture();
  const PictureHeld held = [&f](const MemoryItem& item) {
    return local_picture(f.folder, item.picture).has_value();
  };
  for (auto _ : state) benchmark::DoNotOptimize(year_review(f.items, f.largest_year, "", held));
  state.counters["year"] = f.largest_year;
  state.counters["items_that_year"] = static_cast<double>(f.largest_count);
}

void BM_OnThisDay(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(on_this_day(f.items, DateTime{2025, 2, 28}));
}

BENCHMARK(BM_GatherMemoryItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WithOwnerLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestYearReview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnThisDay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven::memories

BENCHMARK_MAIN();
