// Memories of an archive of 100,000 messages (the generated feed, about 34 years): reading
// the archive's lists and gathering the items memories count, done once when an archive
// opens; then the review of its largest year, which a tap on the chart waits for, and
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
#include "memories/year_review.h"

namespace loomhaven::memories {
namespace {

constexpr int message_count = 100000;

class SilentStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

struct Fixture {
  std::filesystem::path base;
  std::filesystem::path folder;
  StateSnapshot lists;
  MemoryItems items;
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
BENCHMARK(BM_LargestYearReview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnThisDay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven::memories

BENCHMARK_MAIN();
