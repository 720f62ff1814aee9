// How much one feed page of the service double costs, generated alone and fetched over
// HTTP by the real client, deep inside an account of 100,000 items.
#include <benchmark/benchmark.h>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/feed_generator.h"
#include "service/curl_http_client.h"

namespace {

// Measures the last items of a large account in two ways: first only the making of the page's
// text, then the full round trip through a started double and the real client. Both runs report
// the size of the last page they got, so time can be set against bytes. With a count of 100, the
// generator starts at offset 99,900, the same place the HTTP request asks for.
void BM_GenerateLastPageOfLargeAccount(benchmark::State& state) {
  const fakeqzone::FeedGenerator generator{1, "123456789", "小明", "http://127.0.0.1:1"};
  const int count = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = generator.page(100000 - count, count, 100000);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GenerateLastPageOfLargeAccount)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FetchFeedPageOverHttp(benchmark::State& state) {
  fakeqzone::Options options;
  options.items = 100000;
  fakeqzone::FakeQzone fake{options};
  fake.start();
  loomhaven::CurlHttpClient client;
  const auto cookies = fake.login_cookies();
  std::uint64_t t = 5381;
  // Each step is t * 33 + c cut to 32 bits: from 5381, the character 'a' (97) gives 177,670. The
  // variable has 64 bits, so the shift loses nothing before the mask.
  for (const unsigned char c : cookies.at("p_skey")) t = (t + (t << 5) + c) & 0xFFFFFFFFu;
  const std::string g_tk = std::to_string(t & 0x7FFFFFFFu);
  loomhaven::HttpRequest request;
  request.url = fake.origin() + fake.feed_path();
  request.query = {
      {"uin", "123456789"}, {"offset", "99900"}, {"count", "100"}, {"g_tk", g_tk}, {"g_tk", g_tk}};
  request.cookies = {cookies.begin(), cookies.end()};
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = client.get(request).body.size();
    // The double keeps the requests it receives; emptying them each time stops that record from
    // growing with the number of iterations.
    fake.clear_requests();
  }
  state.counters["body_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FetchFeedPageOverHttp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
