// The archive's speed and size: committing one 100-item page with its checkpoint (each
// commit reaches the disk), loading a 100,000-message archive into the lists, and the
// bytes the archive takes per message (pictures are files of their own, not counted).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_session.h"
#include "archive/held_lists.h"
#include "archive/message_search.h"
#include "archive/sqlite_db.h"
#include "archive_filler/generated_owner_lists.h"
#include "bench_doubles.h"
#include "fakeqzone/feed_generator.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/post_processing.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

class StillClock final : public Clock {
 public:
  DateTime now_local() const override { return {2024, 6, 1, 9, 30, 0, 0}; }
  double unix_seconds() const override { return 1717205400.0; }
};

const Endpoints& bench_endpoints() {
  static const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:18123");
  return endpoints;
}

constexpr int page_size = 100;
constexpr int large_archive = 100000;

std::vector<FeedItem> feed_page(int offset) {
  static const fakeqzone::FeedGenerator generator(7, "123456789", "小明", "http://127.0.0.1:18123");
  return parse_feed_items(process_old_html(generator.page(offset, page_size, large_archive)),
                          StillClock(), bench_endpoints());
}

fs::path fresh_folder(const std::string& name) {
  std::random_device device;
  const fs::path folder =
      fs::temp_directory_path() / ("loomhaven-bench-" + name + "-" + std::to_string(::getpid()) +
                                   "-" + std::to_string(device()));
  fs::create_directories(folder);
  return folder;
}

// An archive holding the first `items` of the generated feed as one first walk.
struct FilledArchive {
  explicit FilledArchive(int items) : folder(fresh_folder("archive")) {
    archive = std::make_unique<Archive>(Archive::file_in(folder));
    archive->set_account("123456789", "小明");
    run = archive->begin_run(HarvestMode::first, StillClock().now_local());
    walk = archive->start_walk(WalkKind::full, run).id;
    for (int offset = 0; offset < items; offset += page_size) commit(offset);
  }
  ~FilledArchive() {
    archive.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  PageReceipt commit(int offset) {
    const auto items = feed_page(offset);
    return archive->commit_page(PageToCommit{walk, run, offset, offset + page_size, &items});
  }
  fs::path folder;
  std::unique_ptr<Archive> archive;
  std::int64_t run = 0;
  std::int64_t walk = 0;
};

// A page of new items continuing a walk over an archive of `range(0)` messages.
void BM_CommitNewPage(benchmark::State& state) {
  FilledArchive filled(static_cast<int>(state.range(0)));
  std::vector<std::vector<FeedItem>> pages;
  int offset = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const auto items = feed_page(offset);
    state.ResumeTiming();
    const auto result = filled.archive->commit_page(
        PageToCommit{filled.walk, filled.run, offset, offset + page_size, &items});
    if (result.new_items != page_size) state.SkipWithError("items not new");
    offset += page_size;
  }
  state.SetItemsProcessed(state.iterations() * page_size);
}
BENCHMARK(BM_CommitNewPage)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page a resume reads again: every item is already held and refreshed.
void BM_CommitHeldPage(benchmark::State& state) {
  FilledArchive filled(10000);
  const auto items = feed_page(5000);
  for (auto _ : state) {
    const auto result =
        filled.archive->commit_page(PageToCommit{filled.walk, filled.run, 5000, 10000, &items});
    if (result.held_items != page_size) state.SkipWithError("items not matched");
  }
  state.SetItemsProcessed(state.iterations() * page_size);
}
BENCHMARK(BM_CommitHeldPage)->Unit(benchmark::kMillisecond);

FilledArchive& large() {
  static FilledArchive filled(large_archive);
  return filled;
}

// Reading the archive into the lists: the records, then post-processing.
void BM_LoadIntoLists(benchmark::State& state) {
  FilledArchive& filled = large();
  SilentStatus silent;
  for (auto _ : state) {
    SessionState session;
    session.set_login_user(std::make_shared<User>("123456789", "小明", bench_endpoints()));
    filled.archive->load_into(session, bench_endpoints());
    if (session.all_messages.size() != large_archive) state.SkipWithError("messages lost");
    clean_content(session, silent);
    benchmark::DoNotOptimize(session.user_says.data());
  }
  state.SetItemsProcessed(state.iterations() * large_archive);
}
BENCHMARK(BM_LoadIntoLists)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The records alone, without post-processing.
void BM_LoadRecords(benchmark::State& state) {
  FilledArchive& filled = large();
  for (auto _ : state) {
    SessionState session;
    filled.archive->load_into(session, bench_endpoints());
    benchmark::DoNotOptimize(session.all_messages.data());
  }
  state.SetItemsProcessed(state.iterations() * large_archive);
}
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opening the archive: the lock, the checks of the file (a quick integrity check among
// them) and the migrations, which a start without a login pays once.
void BM_OpenLargeArchive(benchmark::State& state) {
  const fs::path file = large().archive->path();
  large().archive.reset();
  for (auto _ : state) {
    Archive archive(file);
    benchmark::DoNotOptimize(archive.message_count());
  }
  large().archive = std::make_unique<Archive>(file);
}
BENCHMARK(BM_OpenLargeArchive)->Unit(benchmark::kMillisecond);

// The file's size per message once the write-ahead log is folded back in.
void BM_BytesPerMessage(benchmark::State& state) {
  FilledArchive& filled = large();
  for (auto _ : state) {
    filled.archive->database().execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::uintmax_t bytes = fs::file_size(filled.archive->path());
  const fs::path wal = filled.archive->path().string() + "-wal";
  if (fs::exists(wal)) bytes += fs::file_size(wal);
  state.counters["archive_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_message"] = static_cast<double>(bytes) / large_archive;
}
BENCHMARK(BM_BytesPerMessage)->Iterations(1)->Unit(benchmark::kMillisecond);

// The owner's post list beside the large archive's feed: 10,000 posts with their pictures'
// addresses and comment threads, as the service double makes them.
constexpr int posts_beside = 10000;

Archive& with_posts_beside(Archive& archive) {
  archive_filler::GeneratedAccount account;
  account.items = large_archive;
  account.posts = posts_beside;
  account.guestbook = 0;
  archive_filler::write_generated_owner_lists(
      archive, archive.begin_run(HarvestMode::update, StillClock().now_local()), account);
  return archive;
}

// The large archive opened as a window opens it, with its lists read for searching, and
// the texts of its post list folded as the post list's page readies them.
struct SearchedArchive {
  SearchedArchive() : session(with_posts_beside(*large().archive).path(), bench_endpoints()) {
    SilentStatus silent;
    session.load_lists(state, silent);
    all_messages = session.prepare(state.snapshot().all_messages);
    session.use([this](Archive& archive) {
      post_texts = fold_held_texts(read_held_texts(archive, sources::SourceKey::posts),
                                   sources::SourceKey::posts);
    });
  }
  ArchiveSession session;
  SessionState state;
  SearchableList all_messages;
  HeldTexts post_texts;
};

SearchedArchive& searched() {
  static SearchedArchive archive;
  return archive;
}

struct SearchCase {
  const char* label;
  MessageFilter filter;
};

// Texts of the generated feed: one message's number, a phrase of one message in 16, an
// ASCII word in two phrases, single characters, with and without the other filters.
const std::vector<SearchCase>& search_cases() {
  static const std::vector<SearchCase> cases = {
      {"index, one message", {"（54321）", {}, {}, {}}},
      {"index, a common phrase", {"下雨天", {}, {}, {}}},
      {"index, ASCII folded", {"GOOD", {}, {}, {}}},
      {"index, quotes and operators", {"\"good\" OR NEAR(", {}, {}, {}}},
      {"scan, two characters", {"火锅", {}, {}, {}}},
      {"scan, one common character", {"天", {}, {}, {}}},
      {"scan, one character in a year",
       {"天", DateTime::make(2020, 1, 1), DateTime::make(2020, 12, 31, 23, 59, 59), {}}},
      {"dates only, one year",
       {"", DateTime::make(2020, 1, 1), DateTime::make(2020, 12, 31, 23, 59, 59), {}}},
      {"index and a person", {"今天天气", {}, {}, "123456789"}},
  };
  return cases;
}

// A search of the whole archive, from the filter to the matching messages of the list of
// all messages in its order: what a page waits for before it shows its first results.
void BM_Search(benchmark::State& state) {
  SearchedArchive& archive = searched();
  const SearchCase& c = search_cases()[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    found = archive.session.search(archive.all_messages, c.filter).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(c.label);
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_Search)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The same searches over the 10,000 posts of the post list beside it, and both together: a
// search of the feed's list and of 全部说说 with the same words (short texts looked for in the
// posts' folded texts, as the page looks for them once it readied them).
void BM_SearchPosts(benchmark::State& state) {
  SearchedArchive& archive = searched();
  const SearchCase& c = search_cases()[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    archive.session.use([&](Archive& a) {
      found = find_held_rows(a, sources::SourceKey::posts, c.filter, archive.post_texts).size();
    });
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(c.label);
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchPosts)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_SearchFeedAndPosts(benchmark::State& state) {
  SearchedArchive& archive = searched();
  const SearchCase& c = search_cases()[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    found = archive.session.search(archive.all_messages, c.filter).size();
    archive.session.use([&](Archive& a) {
      found += find_held_rows(a, sources::SourceKey::posts, c.filter, archive.post_texts).size();
    });
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(c.label);
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchFeedAndPosts)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The same searches over lists a harvest left in memory, with no archive behind them:
// every text, long ones included, is found by the scan.
void BM_SearchInMemory(benchmark::State& state) {
  SearchedArchive& archive = searched();
  static MemorySearch memory(archive.state.snapshot().all_messages);
  static const SearchableList all = memory.prepare(archive.state.snapshot().all_messages);
  const SearchCase& c = search_cases()[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    found = memory.search(all, c.filter).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(c.label);
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchInMemory)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// A window opening the archive without a login: the archive opened, its lists read and
// post-processed, every message made searchable; the summary needs nothing more.
void BM_OpenSessionOnLargeArchive(benchmark::State& state) {
  const fs::path file = large().archive->path();
  SilentStatus silent;
  for (auto _ : state) {
    ArchiveSession session(file, bench_endpoints());
    SessionState lists;
    session.load_lists(lists, silent);
    if (lists.snapshot().all_messages.size() != large_archive) state.SkipWithError("lost");
  }
}
BENCHMARK(BM_OpenSessionOnLargeArchive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Readying a list for searches, once when its page opens.
void BM_PrepareListForSearch(benchmark::State& state) {
  SearchedArchive& archive = searched();
  const StateSnapshot lists = archive.state.snapshot();
  for (auto _ : state) {
    benchmark::DoNotOptimize(archive.session.prepare(lists.all_messages));
  }
}
BENCHMARK(BM_PrepareListForSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
