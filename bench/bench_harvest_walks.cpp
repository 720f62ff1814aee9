// What a harvest through the archive costs with the real pacing (a second before each page,
// two before each request) against the service double on 127.0.0.1: an update that finds
// 50 new items on top of a 10,000-item archive, and a resume of a walk that was interrupted
// five pages before the end. The archive is filled beforehand without any waiting; only
// the measured harvest waits for real. Prints the feed requests and the seconds of each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "archive/archive_page_sink.h"
#include "bench_doubles.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/harvest_driver.h"
#include "service/curl_http_client.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

constexpr int archive_items = 10000;

// Cancels the harvest as its n-th page of 100 is asked for.
class CancelAtPage final : public HttpClient {
 public:
  CancelAtPage(HttpClient& inner, Cancellation& cancel, int page)
      : inner_(inner), cancel_(cancel), page_(page) {}
  HttpResponse get(const HttpRequest& request) override {
    for (const auto& [key, value] : request.query) {
      if (key == "count" && value == "100" && ++pages_ == page_) cancel_.cancel();
    }
    return inner_.get(request);
  }

 private:
  HttpClient& inner_;
  Cancellation& cancel_;
  int page_;
  int pages_ = 0;
};

struct Account {
  Account() {
    fakeqzone::Options options;
    options.items = archive_items;
    options.seed = 3;
    fake = std::make_unique<fakeqzone::FakeQzone>(options);
    fake->start();
    endpoints = Endpoints::all_at(fake->origin());
    std::random_device device;
    folder = fs::temp_directory_path() / ("loomhaven-bench-walks-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(device()));
  }
  ~Account() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  HarvestEnd harvest(HttpClient& client, Sleeper& sleeper, Cancellation& cancel) {
    PageSession session;
    SessionState state;
    SilentStatus status;
    QuietHarvest quiet;
    session.store_user_cookies_once(fake->login_cookies());
    state.set_login_user(std::make_shared<User>("123456789", "小明", endpoints));
    ServiceContext ctx{client,         session, state,  status, endpoints,
                       system_clock(), sleeper, cancel, false};
    ctx.patience = default_patience;
    const auto sink = ArchivePageSink::open_in(folder, endpoints);
    return run_harvest(ctx, quiet, quiet, *sink);
  }

  // One harvest with the real pacing, measured.
  void measure(benchmark::State& state) {
    fake->clear_requests();
    RealSleeper real;
    Cancellation never;
    HarvestEnd end;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) end = harvest(http, real, never);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (end.outcome != HarvestOutcome::complete)
      state.SkipWithError("the harvest did not complete");
    state.counters["feed_requests"] =
        static_cast<double>(fake->requests_to(fake->feed_path()).size());
    state.counters["seconds"] = took.count();
  }

  std::unique_ptr<fakeqzone::FakeQzone> fake;
  Endpoints endpoints;
  CurlHttpClient http;
  fs::path folder;
};

void BM_UpdateFinding50NewItemsOnA10000ItemArchive(benchmark::State& state) {
  Account account;
  NoWaiting fast;
  Cancellation never;
  if (account.harvest(account.http, fast, never).outcome != HarvestOutcome::complete) {
    state.SkipWithError("the first harvest did not complete");
    return;
  }
  account.fake->add_items_on_top(50);
  account.measure(state);
}
BENCHMARK(BM_UpdateFinding50NewItemsOnA10000ItemArchive)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_ResumeOfAWalkInterruptedFivePagesBeforeItsEnd(benchmark::State& state) {
  Account account;
  NoWaiting fast;
  Cancellation cancel;
  CancelAtPage interrupting(account.http, cancel, archive_items / 100 - 5 + 1);
  if (account.harvest(interrupting, fast, cancel).outcome != HarvestOutcome::cancelled) {
    state.SkipWithError("the first harvest was not interrupted");
    return;
  }
  account.measure(state);
}
BENCHMARK(BM_ResumeOfAWalkInterruptedFivePagesBeforeItsEnd)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
