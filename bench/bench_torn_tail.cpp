// What the cut of a torn tail costs on the two hostile files kept among the fuzz seeds
// (gzip headers whose file name never ends, and small members that each inflate to the
// cap), each behind one good record, as the next harvest meets a crashed run's file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "raw/gzip_member.h"
#include "raw/torn_tail.h"
#include "raw/warc_record.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

std::string seed(const char* name) {
  std::ifstream in(fs::path(LOOMHAVEN_SOURCE_DIR) / "fuzz" / "corpus" / "kept_answers" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void cut_hostile(benchmark::State& bench, const char* name) {
  const std::string tail = seed(name);
  const std::string good =
      raw::gzip_member(raw::warc_record({{"WARC-Type", "warcinfo"}}, "software: bench\r\n"));
  const fs::path account =
      fs::temp_directory_path() / ("loomhaven-bench-cut-" + std::to_string(::getpid()));
  fs::create_directories(account / "raw");
  const std::string file = "20261218T000000Z.warc.gz";
  for (auto _ : bench) {
    bench.PauseTiming();
    write(account / "raw" / file, good + tail);
    bench.ResumeTiming();
    benchmark::DoNotOptimize(cut_torn_tail(account, file));
  }
  bench.counters["file_bytes"] = static_cast<double>(good.size() + tail.size());
  fs::remove_all(account);
}

void BM_CutUnterminatedGzipNames(benchmark::State& bench) {
  cut_hostile(bench, "hostile_unterminated_names");
}
void BM_CutMembersThatInflateToTheCap(benchmark::State& bench) {
  cut_hostile(bench, "hostile_inflating_members");
}

BENCHMARK(BM_CutUnterminatedGzipNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutMembersThatInflateToTheCap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
