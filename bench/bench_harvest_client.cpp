// What the service client costs on top of parsing: a whole harvest of a 10,000-item
// account from the in-process service double without the pacing waits, the same pages
// only parsed, and the feed request alone. Prints milliseconds of wall and CPU time per
// 100-item page; the client's share is the harvest's CPU per page less the parsing's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "bench_doubles.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/harvest_driver.h"
#include "service/curl_http_client.h"
#include "service/feed_request.h"

namespace loomhaven {
namespace {

// Runs three benchmarks against one shared Setup, whose double, HTTP client and logged-in session
// are created on first use. Each benchmark sums its own clock readings, divides them down to one
// page and leaves the result both in its counters and in the global figures. Once all have run,
// main prints a summary from those figures, subtracting the parsing's CPU from the harvest's.
constexpr int account_items = 10000;
// Keep the item count a multiple of 100: with 10,050 items this would still be 100, and
// page_bodies would leave out the last 50.
constexpr int pages = account_items / 100;

double wall_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One logged-in session against a started double.
struct Setup {
  fakeqzone::FakeQzone fake{fakeqzone::Options{.items = account_items}};
  Endpoints endpoints;
  CurlHttpClient http;
  PageSession session;
  SilentStatus status;
  NoWaiting sleeper;
  Cancellation cancel;

  Setup() {
    // The double is started before its origin is read, and the endpoints are built from that
    // origin.
    fake.start();
    endpoints = Endpoints::all_at(fake.origin());
    session.store_user_cookies_once(fake.login_cookies());
  }

  // A harvest fills its SessionState, so the state is not kept in Setup: each harvest brings a new
  // one, which gets its login user here.
  void fresh_state(SessionState& state) const {
    state.set_login_user(std::make_shared<User>("123456789", "小明", endpoints));
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// Stays at zero for a benchmark that did not run, for instance because of a filter; the client's
// share therefore needs both BM_WholeHarvest and BM_ParseOnly.
struct Figures {
  double harvest_wall = 0, harvest_cpu = 0, parse_cpu = 0, fetch_wall = 0, fetch_cpu = 0;
} figures;

void BM_WholeHarvest(benchmark::State& bench) {
  Setup& s = setup();
  double wall = 0, cpu = 0;
  for (auto _ : bench) {
    SessionState state;
    s.fresh_state(state);
    ServiceContext ctx{s.http,         s.session, state,    s.status, s.endpoints,
                       system_clock(), s.sleeper, s.cancel, false};
    QuietHarvest view;
    // The clocks start after the state and context are built and are read again before the state
    // is destroyed. The CPU clock covers this thread only, so work done on other threads is not
    // counted.
    const double w0 = wall_ms(), c0 = thread_cpu_ms();
    run_harvest(ctx, view, view);
    wall += wall_ms() - w0;
    cpu += thread_cpu_ms() - c0;
    if (state.snapshot().all_messages.size() != account_items) bench.SkipWithError("items lost");
  }
  // Three iterations of 100 pages give 300, so 3000 ms in total is reported as 10 ms per page.
  const auto n = static_cast<double>(bench.iterations()) * pages;
  figures.harvest_wall = wall / n;
  figures.harvest_cpu = cpu / n;
  bench.counters["wall_ms_per_page"] = figures.harvest_wall;
  bench.counters["cpu_ms_per_page"] = figures.harvest_cpu;
}

std::vector<std::string> page_bodies() {
  Setup& s = setup();
  SessionState state;
  ServiceContext ctx{s.http,         s.session, state,    s.status, s.endpoints,
                     system_clock(), s.sleeper, s.cancel, false};
  std::vector<std::string> bodies;
  for (int i = 0; i < pages; ++i) bodies.push_back(get_message_unsafe(ctx, i * 100, 100)->body);
  return bodies;
}

void BM_ParseOnly(benchmark::State& bench) {
  // Fetched once and before the loop, so no request falls into the parsing's figures.
  static const std::vector<std::string> bodies = page_bodies();
  double cpu = 0;
  for (auto _ : bench) {
    // A new state for each pass, so every pass starts from empty lists instead of adding to the
    // last one's.
    SessionState state;
    const double c0 = thread_cpu_ms();
    for (const auto& body : bodies) {
      parse_feed_page(process_old_html(body), state, system_clock(), setup().endpoints);
    }
    cpu += thread_cpu_ms() - c0;
  }
  figures.parse_cpu = cpu / (static_cast<double>(bench.iterations()) * pages);
  bench.counters["cpu_ms_per_page"] = figures.parse_cpu;
}

void BM_FeedRequestOnly(benchmark::State& bench) {
  Setup& s = setup();
  SessionState state;
  ServiceContext ctx{s.http,         s.session, state,    s.status, s.endpoints,
                     system_clock(), s.sleeper, s.cancel, false};
  double wall = 0, cpu = 0;
  long long page = 0;
  for (auto _ : bench) {
    const double w0 = wall_ms(), c0 = thread_cpu_ms();
    // The offset runs from 0 to 9900 and wraps: the 101st request asks for offset 0 again, so 300
    // iterations read the account three times. One iteration is one page, hence the division by
    // iterations alone below.
    auto answer = get_message_unsafe(ctx, (page++ % pages) * 100, 100);
    wall += wall_ms() - w0;
    cpu += thread_cpu_ms() - c0;
    benchmark::DoNotOptimize(answer);
  }
  figures.fetch_wall = wall / static_cast<double>(bench.iterations());
  figures.fetch_cpu = cpu / static_cast<double>(bench.iterations());
  bench.counters["wall_ms_per_page"] = figures.fetch_wall;
  bench.counters["cpu_ms_per_page"] = figures.fetch_cpu;
}

BENCHMARK(BM_WholeHarvest)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedRequestOnly)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& f = loomhaven::figures;
  std::printf("\nHarvest of %d items, per 100-item page (probe and post-processing included):\n",
              loomhaven::account_items);
  std::printf("  wall %.2f ms, CPU %.2f ms; parsing alone %.2f ms CPU\n", f.harvest_wall,
              f.harvest_cpu, f.parse_cpu);
  std::printf("  client's share of CPU per page: %.2f ms (target < 5 ms)\n",
              f.harvest_cpu - f.parse_cpu);
  std::printf("  feed request alone: wall %.2f ms, CPU %.2f ms\n", f.fetch_wall, f.fetch_cpu);
  return 0;
}
