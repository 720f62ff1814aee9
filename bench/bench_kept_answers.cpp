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
  double cpu_ms_page_kept = 0;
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
      if (create_card_list_view(ctx, quiet, quiet, *sink).outcome != HarvestOutcome::complete) {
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

// A page's work in a harvest, every page of the account into a new archive: read into
// items, kept (when asked), committed. The CPU time per page, of this thread.
void page_work(benchmark::State& bench, bool keep) {
  const std::vector<std::string>& bodies = page_bodies();
  const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:1");
  const StoppedClock fetched(DateTime{2024, 5, 21, 9, 0, 0}, 1716282000.0);
  double cpu = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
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
      bench.ResumeTiming();
      const double c0 = thread_cpu_ms();
      for (int i = 0; i < pages; ++i) {
        const auto& body = bodies[static_cast<std::size_t>(i)];
        std::optional<KeptAnswer> kept;
        if (keep) {
          response.body = body;
          kept = log->keep(SeenAnswer{"http://127.0.0.1/feeds?offset=" + std::to_string(i * 100),
                                      &response, fetched.unix_seconds(), fetched.now_local()});
        }
        const FeedPageRead page = read_feed_answer(body, fetched, endpoints);
        sink.put_page(PagePlace{plan.walks.front().id, i * 100LL, (i + 1) * 100LL, i > 0, kept},
                      page.items);
      }
      cpu += thread_cpu_ms() - c0;
      bench.PauseTiming();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    bench.ResumeTiming();
  }
  const double per_page = cpu / (static_cast<double>(bench.iterations()) * pages);
  (keep ? figures.cpu_ms_page_kept : figures.cpu_ms_page) = per_page;
  bench.counters["cpu_ms_per_page"] = per_page;
}

void BM_PageReadAndCommitted(benchmark::State& bench) { page_work(bench, false); }
void BM_PageReadKeptAndCommitted(benchmark::State& bench) { page_work(bench, true); }

BENCHMARK(BM_KeptAnswersOfAFirstHarvest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PageReadAndCommitted)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageReadKeptAndCommitted)->Iterations(3)->Unit(benchmark::kMillisecond);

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
    std::printf("CPU per page: %.2f ms read and committed, %.2f ms kept too: +%.1f %%\n",
                figures.cpu_ms_page, figures.cpu_ms_page_kept,
                100.0 * (figures.cpu_ms_page_kept - figures.cpu_ms_page) / figures.cpu_ms_page);
  }
  return 0;
}
