// A complete backup of the owner's lists at the real pacing against the service double on
// 127.0.0.1: a 3,000-post, 1,000-message account (its posts' pictures as the double draws
// them) harvested into a new archive (the feed, the post list with each post wanting its
// whole text or comments, the guestbook), then every post's pictures saved at their largest
// size four at a time. Prints the requests of each list, the seconds the paced waits asked
// for (the pacing floor), the harvest's seconds beside them, and the pictures' seconds.
// Long: about as many seconds as the paced requests ask for (several minutes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "archive/archive_page_sink.h"
#include "archive/held_source_lists.h"
#include "bench_doubles.h"
#include "export/post_pictures.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/harvest_driver.h"
#include "service/curl_http_client.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

constexpr int account_posts = 3000;
constexpr int account_messages = 1000;
constexpr int feed_items = 200;

// The real waits, summed: what the pacing alone costs.
class CountingSleeper final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) override {
    asked_ += duration;
    return real_.sleep_for(duration, cancel);
  }
  double asked_seconds() const { return std::chrono::duration<double>(asked_).count(); }

 private:
  RealSleeper real_;
  std::chrono::milliseconds asked_{0};
};

double seconds_since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void BM_CompleteBackupOfThe3000PostAccountAtRealPacing(benchmark::State& bench) {
  fakeqzone::Options options;
  options.items = feed_items;
  options.posts = account_posts;
  options.guestbook = account_messages;
  options.seed = 5;
  fakeqzone::FakeQzone fake{options};
  fake.start();
  const Endpoints endpoints = Endpoints::all_at(fake.origin());
  std::random_device device;
  const fs::path folder = fs::temp_directory_path() / ("loomhaven-bench-complete-" +
                                                       std::to_string(::getpid()) + "-" +
                                                       std::to_string(device()));
  CurlHttpClient http;
  for (auto _ : bench) {
    PageSession session;
    SessionState state;
    SilentStatus status;
    QuietHarvest quiet;
    CountingSleeper sleeper;
    Cancellation never;
    session.store_user_cookies_once(fake.login_cookies());
    state.set_login_user(std::make_shared<User>("123456789", "小明", endpoints));
    ServiceContext ctx{http, session, state, status, endpoints, system_clock(), sleeper, never,
                       false};
    ctx.patience = default_patience;
    HarvestOptions harvest;
    harvest.sources = sources::every_list_source();

    const auto began = std::chrono::steady_clock::now();
    const auto sink = ArchivePageSink::open_in(folder, endpoints);
    const HarvestEnd end = run_harvest(ctx, quiet, quiet, *sink, harvest);
    const double harvest_seconds = seconds_since(began);
    if (end.outcome != HarvestOutcome::complete) {
      bench.SkipWithError("the harvest did not complete");
      break;
    }

    const sources::SourceLists lists = held_source_lists_in(folder);
    const auto picture_began = std::chrono::steady_clock::now();
    const ExportTarget target{folder.string(), "123456789", "全部说说"};
    const ExportServices services{&http, endpoints, status};
    const std::size_t missing = save_post_pictures(*lists.posts, target, services);
    const double picture_seconds = seconds_since(picture_began);

    std::size_t pictures = 0;
    for (const sources::Post& post : *lists.posts) pictures += post.pictures.size();
    bench.counters["posts_held"] = static_cast<double>(lists.posts->size());
    bench.counters["messages_held"] = static_cast<double>(lists.guestbook->size());
    bench.counters["pictures"] = static_cast<double>(pictures);
    bench.counters["pictures_missing"] = static_cast<double>(missing);
    bench.counters["feed_requests"] = static_cast<double>(fake.requests_to(fake.feed_path()).size());
    bench.counters["post_list_requests"] =
        static_cast<double>(fake.requests_to(fake.post_list_path()).size());
    bench.counters["post_detail_requests"] =
        static_cast<double>(fake.requests_to(fake.post_detail_path()).size());
    bench.counters["guestbook_requests"] =
        static_cast<double>(fake.requests_to(fake.guestbook_path()).size());
    bench.counters["pacing_floor_s"] = sleeper.asked_seconds();
    bench.counters["harvest_s"] = harvest_seconds;
    bench.counters["over_floor_pct"] =
        100.0 * (harvest_seconds - sleeper.asked_seconds()) / sleeper.asked_seconds();
    bench.counters["pictures_s"] = picture_seconds;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_CompleteBackupOfThe3000PostAccountAtRealPacing)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
