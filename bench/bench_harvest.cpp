// The feed pipeline's speed and memory: one 100-item feed page from body to records,
// post-processing of 100,000 messages, and the memory each harvested message keeps.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench_doubles.h"
#include "fakeqzone/feed_generator.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/html_document.h"
#include "harvest/post_processing.h"

// Live bytes from operator new, for the memory figure. Each block carries its size in
// a header so that unsized deletes can subtract it.
namespace {
// Replaces the global operator new and delete with counting versions, then measures parsing, the
// HTML clean-up and post-processing. Only BM_BytesPerMessage reads this counter, as the difference
// between two readings around its work. Memory taken straight from malloc does not pass through it
// and is not counted. The other benchmarks pay the small cost of counting too.
std::atomic<long long> live_bytes{0};
// The header is as wide as the strictest ordinary alignment, so the pointer handed out stays as
// well aligned as malloc's own. With 16 bytes, a block at 0x1000 is given out as 0x1010.
constexpr std::size_t header = alignof(std::max_align_t);

// Counts the bytes asked for, without the header. A request for zero bytes still gets a valid
// pointer, because the header alone makes the block non-empty. Relaxed order is enough: the
// counter must not lose updates, but no other data is published through it.
void* counted_new(std::size_t size) {
  void* block = std::malloc(size + header);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  live_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  return static_cast<char*>(block) + header;
}

// Steps back over the header to the address malloc returned, which is the only one free accepts.
// The size has to be read before the block is freed. Deleting null is legal and changes nothing.
void counted_delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - header;
  live_bytes.fetch_sub(static_cast<long long>(*static_cast<std::size_t*>(block)),
                       std::memory_order_relaxed);
  std::free(block);
}
}  // namespace

// These forms have to be replaced together: a block from counted_new that reached the library's
// own delete would be freed at an address malloc never gave out.
void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void operator delete(void* pointer) noexcept { counted_delete(pointer); }
void operator delete[](void* pointer) noexcept { counted_delete(pointer); }
// The size the compiler passes is ignored in favour of the one in the header, so sized and unsized
// deletes subtract the same amount.
void operator delete(void* pointer, std::size_t) noexcept { counted_delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { counted_delete(pointer); }

namespace loomhaven {
namespace {

// Both methods name the same moment when the local time is read as UTC. A fixed time keeps the
// parsing of dates independent of the day the benchmark runs.
class StillClock final : public Clock {
 public:
  DateTime now_local() const override { return {2024, 5, 1, 9, 30, 0, 0}; }
  double unix_seconds() const override { return 1714555800.0; }
};

const Endpoints& bench_endpoints() {
  static const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:18123");
  return endpoints;
}

fakeqzone::FeedGenerator generator() {
  return fakeqzone::FeedGenerator(7, "123456789", "小明", "http://127.0.0.1:18123");
}

constexpr int items_per_page = 100;

void BM_FeedPageToRecords(benchmark::State& run) {
  const std::string body = generator().page(0, items_per_page, 100000);
  const StillClock clock;
  for (auto _ : run) {
    // A new state for each iteration keeps the list at one page; a shared one would grow and fail
    // the size check below. Its construction and destruction are part of the time.
    SessionState state;
    parse_feed_page(process_old_html(body), state, clock, bench_endpoints());
    if (state.all_messages.size() != items_per_page) run.SkipWithError("items lost");
    benchmark::DoNotOptimize(state.all_messages.data());
  }
  run.SetItemsProcessed(run.iterations() * items_per_page);
  run.SetBytesProcessed(run.iterations() * static_cast<long long>(body.size()));
  run.counters["page_bytes"] = static_cast<double>(body.size());
  // Parsed once more outside the loop, only to read the size of the tree's arena.
  const html::Document document(process_old_html(body));
  run.counters["gumbo_arena_bytes"] = static_cast<double>(document.arena_bytes());
}
BENCHMARK(BM_FeedPageToRecords)->Unit(benchmark::kMillisecond);

void BM_ProcessOldHtml(benchmark::State& run) {
  const std::string body = generator().page(0, items_per_page, 100000);
  for (auto _ : run) benchmark::DoNotOptimize(process_old_html(body));
  run.SetBytesProcessed(run.iterations() * static_cast<long long>(body.size()));
}
BENCHMARK(BM_ProcessOldHtml)->Unit(benchmark::kMicrosecond);

// 100,000 messages as a harvest leaves them: about one in five repeated, authors from a
// few hundred people, the user's own posts, guestbook messages and forwards mixed in.
std::vector<MessagePtr> harvested_messages(int count) {
  std::vector<UserPtr> people;
  for (int i = 0; i < 300; ++i) {
    people.push_back(std::make_shared<User>(std::to_string(10000 + i), "好友" + std::to_string(i),
                                            bench_endpoints()));
  }
  const char* kinds[] = {"小明 ：今天的心情不错，出去走走 😀 第", "好友 给 小明 留言：生日快乐 第",
                         "转发：一篇好文章 第", "路过的一条动态，配图见下 第"};
  std::vector<MessagePtr> messages;
  messages.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto message = std::make_shared<Message>();
    // For i = 4, n is 1, so message 4 repeats the text and time of message 1. The author is still
    // chosen by i, so the two have different users.
    const int n = i % 5 == 4 ? i - 3 : i;  // every fifth repeats an earlier content
    message->user = people[static_cast<std::size_t>(i) % people.size()];
    message->content = std::string(kinds[n % 4]) + std::to_string(n) + " 条";
    message->time = DateTime{2015 + n % 9, 1 + n % 12, 1 + n % 28, n % 24, n % 60, 0, 0};
    messages.push_back(std::move(message));
  }
  return messages;
}

void BM_CleanContent(benchmark::State& run) {
  const int count = static_cast<int>(run.range(0));
  const auto me = std::make_shared<User>("123456789", "小明", bench_endpoints());
  for (auto _ : run) {
    // Post-processing changes the state it is given, so each iteration needs an unprocessed one,
    // built with the timer stopped. The friends list gets one entry per message, which means
    // 100,000 entries for only 300 people.
    run.PauseTiming();
    auto state = std::make_unique<SessionState>();
    state->now_login_user = me;
    state->all_messages = harvested_messages(count);
    for (const auto& message : state->all_messages) state->friends.push_back(message->user);
    SilentStatus status;
    run.ResumeTiming();
    clean_content(*state, status);
    run.PauseTiming();
    // Freed while the timer is stopped, so that releasing 100,000 messages does not count as
    // post-processing.
    state.reset();
    run.ResumeTiming();
  }
  run.SetItemsProcessed(run.iterations() * count);
}
BENCHMARK(BM_CleanContent)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the records of a harvest keep in memory: 100,000 items parsed page by page
// into one state, the bodies and trees gone again.
void BM_BytesPerMessage(benchmark::State& run) {
  const auto feed = generator();
  const int pages = static_cast<int>(run.range(0)) / items_per_page;
  const StillClock clock;
  double per_message = 0;
  for (auto _ : run) {
    auto state = std::make_unique<SessionState>();
    // Read after the empty state is allocated, so only what parsing adds is counted.
    const long long before = live_bytes.load();
    for (int page = 0; page < pages; ++page) {
      run.PauseTiming();
      // The body lives only inside this loop pass, so the last one is gone before the second
      // reading and does not count as kept memory.
      const std::string body =
          feed.page(page * items_per_page, items_per_page, pages * items_per_page);
      run.ResumeTiming();
      parse_feed_page(process_old_html(body), *state, clock, bench_endpoints());
    }
    const long long after = live_bytes.load();
    const auto messages = static_cast<double>(state->all_messages.size());
    // Covers whatever the state holds on to, spare vector capacity and users included, shared out
    // over the messages: growth of 90,000,000 bytes over 100,000 messages would give 900.
    per_message = static_cast<double>(after - before) / messages;
    run.PauseTiming();
    state.reset();
    run.ResumeTiming();
  }
  run.counters["bytes_per_message"] = per_message;
  run.SetItemsProcessed(run.iterations() * run.range(0));
}
BENCHMARK(BM_BytesPerMessage)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
