// The offline site of 100,000 messages whose pictures are already on disk: the first
// writing into an empty folder, with and without the year pages (argument 1 and 0), and
// an update in which nothing changed (every page built and compared, none written). Also
// the size of the site, of its search data and of the data of its 那年今日.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "site/site_writer.h"
#include "site_sample/site_sample.h"

namespace loomhaven::site {
namespace {

constexpr std::size_t message_count = 100000;

struct Fixture {
  std::filesystem::path folder;
  SiteInput input;

  Fixture() {
    folder = std::filesystem::temp_directory_path() /
             ("loomhaven-bench-site-" + std::to_string(getpid()));
    site_sample::SampleOptions options;
    options.messages = message_count;
    options.picture_every = 4;  // 25,000 pictures, as small files
    options.picture_size = 8;
    input = site_sample::make_sample(folder, options);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double megabytes(const std::filesystem::path& path) {
  if (std::filesystem::is_regular_file(path)) {
    return static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  }
  double mb = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path)) {
    if (e.is_regular_file()) mb += static_cast<double>(e.file_size()) / 1e6;
  }
  return mb;
}

void BM_WriteSiteFresh(benchmark::State& state) {
  Fixture& f = fixture();
  SiteOptions options;
  options.year_pages = state.range(0) != 0;
  state.SetLabel(options.year_pages ? "with year pages" : "without year pages");
  SiteWriteReport report;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(site_folder(f.folder));
    state.ResumeTiming();
    report = write_site(f.input, f.folder, options);
  }
  state.counters["files"] = static_cast<double>(report.written.size());
  state.counters["site_MB"] = megabytes(site_folder(f.folder));
  state.counters["search_data_MB"] = megabytes(site_folder(f.folder) / "data" / "search.js");
  state.counters["memories_data_MB"] = megabytes(site_folder(f.folder) / "data" / "memories.js");
}

void BM_WriteSiteUnchanged(benchmark::State& state) {
  Fixture& f = fixture();
  write_site(f.input, f.folder);
  SiteWriteReport report;
  for (auto _ : state) report = write_site(f.input, f.folder);
  state.counters["written"] = static_cast<double>(report.written.size());
  state.counters["unchanged"] = static_cast<double>(report.unchanged);
}

BENCHMARK(BM_WriteSiteFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSiteUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace loomhaven::site

BENCHMARK_MAIN();
