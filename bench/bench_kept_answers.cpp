// What keeping the service's answers costs: the disk the kept answers of a 10,000-item
// account take per message after its first harvest (beside the raw bytes the double sends
// per item), and the CPU time a page costs to keep, side by side with what the page costs
// anyway (its reading into items and its commit to the archive). Prints its own figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "archive/archive_page_sink.h"
#include "bench_doubles.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/feed_page.h"
#include "harvest/harvest_driver.h"
#include "raw/kept_answers.h"
#include "raw/warc_answer_log.h"
#include "service/curl_http_client.h"
#include "service/feed_request.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

constexpr int account_items = 10000;
constexpr int pages = account_items / 100;

fs::path scratch_folder(const char* what) {
  std::random_device device;
  return fs::temp_directory_path() / ("loomhaven-bench-" + std::string{what} + "-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(device()));
}

struct Figures {
  double bytes_per_message = 0;
  double served_bytes_per_item = 0;
  double cpu_ms_page = 0;
  double cpu_ms_keep = 0;
} figures;

// One first harvest of the whole account through the archive, the answers kept; then what
// the raw folder holds against what the double sent.
void BM_KeptAnswersOfAFirstHarvest(benchmark::State& bench) {
  fakeqzone::Options options;
  options.items = account_items;
  options.seed = 3;
  fakeqzone::FakeQzone fake(options);
  fake.start();
  const Endpoints endpoints = Endpoints::all_at(fake.origin());
  CurlHttpClient http;
  for (auto _ : bench) {
    const fs::path folder = scratch_folder("answers");
    fake.remember_feed_answers();
    PageSession session;
    SessionState state;
    SilentStatus status;
    QuietHarvest quiet;
    NoWaiting fast;
    Cancellation never;
    session.store_user_cookies_once(fake.login_cookies());
    state.set_login_user(std::make_shared<User>("123456789", "小明", endpoints));
    ServiceContext ctx{http, session, state, status, endpoints, system_clock(), fast, never, false};
    std::int64_t messages = 0;
    {
      const auto sink = ArchivePageSink::open_in(folder, endpoints);
      if (run_harvest(ctx, quiet, quiet, *sink).outcome != HarvestOutcome::complete) {
        bench.SkipWithError("the harvest did not complete");
      }
      messages = sink->archive().message_count();
    }
    std::uint64_t served = 0;
    for (const auto& answer : fake.feed_answers()) served += answer.body.size();
    const KeptAnswersSize kept = kept_answers_size(folder);
    figures.bytes_per_message = static_cast<double>(kept.bytes) / static_cast<double>(messages);
    // Every answer sent, the probe's included, over the items the account holds.
    figures.served_bytes_per_item = static_cast<double>(served) / account_items;
    bench.counters["kept_bytes_per_message"] = figures.bytes_per_message;
    bench.counters["served_bytes_per_item"] = figures.served_bytes_per_item;
    bench.counters["kept_bytes"] = static_cast<double>(kept.bytes);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

// The pages of the account as the double sends them, fetched once.
const std::vector<std::string>& page_bodies() {
  static const std::vector<std::string> bodies = [] {
    fakeqzone::Options options;
    options.items = account_items;
    options.seed = 3;
    fakeqzone::FakeQzone fake(options);
    fake.start();
    PageSession session;
    SessionState state;
    SilentStatus status;
    NoWaiting fast;
    Cancellation never;
    CurlHttpClient http;
    const Endpoints endpoints = Endpoints::all_at(fake.origin());
    session.store_user_cookies_once(fake.login_cookies());
    ServiceContext ctx{http, session, state, status, endpoints, system_clock(), fast, never, false};
    std::vector<std::string> out;
    for (int i = 0; i < pages; ++i) out.push_back(get_message_unsafe(ctx, i * 100, 100)->body);
    return out;
  }();
  return bodies;
}

// A page's work in a harvest, every page of the account into a new archive: kept, read
// into items, committed, as the walk does it. The thread's CPU time of the keeping and of
// the rest are taken apart within the same pages, so that the load of the machine weighs
// on both alike.
void BM_PageKeptReadAndCommitted(benchmark::State& bench) {
  const std::vector<std::string>& bodies = page_bodies();
  const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:1");
  const StoppedClock fetched(DateTime{2024, 5, 21, 9, 0, 0}, 1716282000.0);
  double keeping = 0;
  double rest = 0;
  for (auto _ : bench) {
    const fs::path folder = scratch_folder("page");
    {
      Archive archive(Archive::file_in(folder));
      ArchivePageSink sink(archive, endpoints);
      const HarvestPlan plan = sink.begin(HarvestStart{
          false, fetched.now_local(), "123456789", std::string{"小明"}, fetched.unix_seconds()});
      AnswerLog* log = sink.answer_log();
      HttpResponse response;
      response.status = 200;
      response.charset = "utf-8";
      response.content_type = "application/javascript; charset=utf-8";
      for (int i = 0; i < pages; ++i) {
        response.body = bodies[static_cast<std::size_t>(i)];
        const double c0 = thread_cpu_ms();
        const KeptAnswer kept =
            log->keep(SeenAnswer{"http://127.0.0.1/feeds?offset=" + std::to_string(i * 100),
                                 &response, fetched.unix_seconds(), fetched.now_local()});
        const double c1 = thread_cpu_ms();
        const FeedPageRead page = read_feed_answer(response.body, fetched, endpoints);
        sink.put_page(PagePlace{plan.walks.front().id, i * 100LL, (i + 1) * 100LL, i > 0, kept},
                      page.items);
        const double c2 = thread_cpu_ms();
        keeping += c1 - c0;
        rest += c2 - c1;
      }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  const auto n = static_cast<double>(bench.iterations()) * pages;
  figures.cpu_ms_page = rest / n;
  figures.cpu_ms_keep = keeping / n;
  bench.counters["read_and_commit_cpu_ms"] = figures.cpu_ms_page;
  bench.counters["keep_cpu_ms"] = figures.cpu_ms_keep;
}

BENCHMARK(BM_KeptAnswersOfAFirstHarvest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PageKeptReadAndCommitted)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using loomhaven::figures;
  std::printf(
      "\nKept answers of a first harvest of %d items: %.0f bytes per message on disk "
      "(the double sends %.0f bytes per item)\n",
      loomhaven::account_items, figures.bytes_per_message, figures.served_bytes_per_item);
  if (figures.cpu_ms_page > 0) {
    std::printf("CPU per page: %.2f ms to read and commit, %.2f ms to keep: +%.1f %%\n",
                figures.cpu_ms_page, figures.cpu_ms_keep,
                100.0 * figures.cpu_ms_keep / figures.cpu_ms_page);
  }
  return 0;
}
