// The four exports of a list of 100,000 messages, whose pictures are already on disk so
// that no request is made: time, peak memory above what the list itself takes, and the
// size of the files written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/excel_export.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "files/md5.h"

namespace loomhaven {
namespace {

// Builds one shared list of made-up messages on first use, then runs the exporters over it and
// records memory and file sizes as counters. Each benchmark hands run_export the extensions it
// expects and a function that calls the exporters; run_export measures around that call and sizes
// the files once its loop is done. Errors the exporters report are counted, and one is enough to
// mark the benchmark as failed.
constexpr int message_count = 100000;

class CountingStatus final : public StatusSink {
 public:
  int errors = 0;

 protected:
  void report(std::string_view, std::string_view type) override {
    if (type == status::error) ++errors;
  }
};

// Any request means a picture was not found on disk: the figures would be wrong.
class NoNetwork final : public HttpClient {
 public:
  HttpResponse get(const HttpRequest&) override { throw std::logic_error("unexpected request"); }
};

// Matches only a line that starts with the field, colon included; stol then skips the blanks and
// stops at the unit, so "VmRSS:   412000 kB" gives 412000. A field that is not found gives 0.
long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string_view{field}.size()));
  }
  return 0;
}

// The peak resident size is reset before each run (Linux's clear_refs), so each figure
// is that export's own peak above the memory in use when it started.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Fixture {
  std::filesystem::path folder;
  Endpoints endpoints;
  std::vector<ListRecord> records;
  ExportTarget target;

  Fixture() {
    // The process id keeps two runs at the same time out of each other's folder, which the
    // destructor removes whole.
    folder = std::filesystem::temp_directory_path() /
             ("loomhaven-bench-export-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "images");
    endpoints.placeholder_avatar = "https://via.placeholder.com/50";
    endpoints.avatar = "http://q.qlogo.cn";
    endpoints.web = "https://user.qzone.qq.com";
    std::vector<UserPtr> people;
    for (int i = 0; i < 500; ++i) {
      people.push_back(
          std::make_shared<User>(std::to_string(10000 + i), "好友" + std::to_string(i), endpoints));
    }
    for (int i = 0; i < message_count; ++i) {
      auto m = std::make_shared<Message>();
      m->user = people[static_cast<std::size_t>(i) % people.size()];
      m->type = "原创";
      // Message 13 gets year 2019, month 2, day 14. Days stop at 28, so the date exists in every
      // month.
      m->time =
          DateTime{2015 + i % 9, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60, i % 7 * 1000};
      m->content = "今天天气很好，和朋友们一起去公园散步，拍了很多照片。第 " + std::to_string(i) +
                   " 条 \"quoted\" & <tag>";
      if (i % 2 == 0) {
        m->images = "https://pics.example/photo/" + std::to_string(i) + ".jpg?w=800&h=600";
        // Creates an empty file, named by the MD5 of the whole address, query included. The images
        // folder has to exist by now, since a failed open would go unnoticed here.
        std::ofstream(folder / "images" / (string_to_md5(*m->images) + ".jpg"));
      }
      if (i % 4 == 0) {
        m->comment =
            std::make_shared<Comment>(Comment{m->user, m->time, "评论内容 " + std::to_string(i)});
      }
      // The move leaves m empty, so this stays the last step.
      records.emplace_back(std::move(m));
    }
    target.save_path = folder.string();
    target.uin = "12345";
    target.title = "说说列表";
  }
  ~Fixture() { std::filesystem::remove_all(folder); }
};

// Lives until the program ends, so the benchmarks share its records. run_export calls this before
// its loop, which keeps the building out of the timing.
Fixture& fixture() {
  static Fixture f;
  return f;
}

double file_mb(const ExportTarget& target, const char* ext) {
  return static_cast<double>(std::filesystem::file_size(export_path(target, ext))) / 1e6;
}

void run_export(benchmark::State& state, const std::vector<const char*>& exts,
                const std::function<void(Fixture&, StatusSink&)>& run) {
  Fixture& f = fixture();
  CountingStatus status;
  long peak_kb = 0;
  for (auto _ : state) {
    // Read before the run, so the fixture's records belong to the baseline: 400000 kB before and a
    // peak of 450000 kB count as 50000 kB. The largest iteration is kept.
    const long before = status_kb("VmRSS:");
    reset_peak();
    run(f, status);
    peak_kb = std::max(peak_kb, status_kb("VmHWM:") - before);
  }
  if (status.errors != 0) state.SkipWithError("an export reported an error");
  double mb = 0;
  for (const char* ext : exts) mb += file_mb(f.target, ext);
  state.counters["file_MB"] = mb;
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1000.0;
  state.counters["peak_per_file"] = static_cast<double>(peak_kb) / 1000.0 / mb;
}

void BM_Json(benchmark::State& state) {
  run_export(state, {"json"},
             [](Fixture& f, StatusSink& s) { report_export(export_json(f.records, f.target), s); });
}

void BM_Excel(benchmark::State& state) {
  run_export(state, {"xlsx"}, [](Fixture& f, StatusSink& s) {
    report_export(export_excel(f.records, f.target), s);
  });
}

void BM_Markdown(benchmark::State& state) {
  run_export(state, {"md"}, [](Fixture& f, StatusSink& s) {
    report_export(export_markdown(f.records, f.target), s);
  });
}

void BM_Html(benchmark::State& state) {
  run_export(state, {"html"}, [](Fixture& f, StatusSink& s) {
    NoNetwork http;
    report_export(export_html(f.records, f.target, ExportServices{&http, f.endpoints, s}), s);
  });
}

// The exports run one after another within one measurement, so peak_MB is the highest point of the
// sequence, not a sum, while file_MB adds up the four files.
void BM_AllFour(benchmark::State& state) {
  run_export(state, {"json", "xlsx", "md", "html"}, [](Fixture& f, StatusSink& s) {
    NoNetwork http;
    report_export(export_json(f.records, f.target), s);
    report_export(export_excel(f.records, f.target), s);
    report_export(export_markdown(f.records, f.target), s);
    report_export(export_html(f.records, f.target, ExportServices{&http, f.endpoints, s}), s);
  });
}

BENCHMARK(BM_Json)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Excel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Markdown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AllFour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
