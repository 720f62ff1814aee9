// The offline site of 100,000 messages whose pictures are already on disk: the first
// writing into an empty folder, with and without the year pages (argument 1 and 0), and
// an update in which nothing changed (every page built and compared, none written). Also
// the size of the site, of its search data and of the data of its 那年今日. Then the site
// of the same feed with the owner's 10,000 posts (their pictures on disk, their comment
// threads) and 1,000 guestbook messages, written as the export of an archive's lists writes
// it: the lists turned into the site's input with the owner's history merged, then every
// page; its seconds are printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "files/picture_name.h"
#include "model/endpoints.h"
#include "model/status.h"
#include "site/site_export.h"
#include "site/site_writer.h"
#include "site_sample/site_sample.h"

namespace loomhaven::site {
namespace {

constexpr std::size_t message_count = 100000;
constexpr std::size_t post_count = 10000;
constexpr std::size_t guestbook_count = 1000;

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

// The sample's feed as a session holds it after post-processing (one record per person,
// each picture an address whose file is saved under its digest), beside its owner's lists.
struct ArchiveLists {
  std::filesystem::path folder;
  StateSnapshot feed;
  sources::SourceLists owner;

  ArchiveLists() {
    folder = std::filesystem::temp_directory_path() /
             ("loomhaven-bench-site-owner-" + std::to_string(getpid()));
    site_sample::SampleOptions options;
    options.messages = message_count;
    options.picture_every = 4;
    options.picture_size = 8;
    options.posts = post_count;
    options.guestbook = guestbook_count;
    const SiteInput input = site_sample::make_sample(folder, options);
    owner = input.owner;
    const Endpoints endpoints = Endpoints::from_build();
    std::unordered_map<std::string, UserPtr> users;
    const auto user = [&](const std::string& uin, const std::string& name) {
      UserPtr& u = users[uin];
      if (!u) u = std::make_shared<User>(uin, name, endpoints);
      return u;
    };
    feed.now_login_user = user(input.account.uin, input.account.username);
    feed.save_path = folder.string();
    for (const ResultList* list : message_lists()) {
      auto& messages = feed.*(list->messages);
      for (const SiteMessage& m : input.lists[message_list_position(*list)]) {
        auto message = std::make_shared<Message>();
        message->user = user(m.author_uin, m.author_name);
        message->time = m.time;
        message->time_grain = m.time_grain;
        message->content = m.content;
        if (!m.picture.empty()) {
          message->images = "https://pictures.example/feed/" + m.picture;
          // The sample's one missing picture stays missing.
          std::error_code missing;
          std::filesystem::copy_file(folder / m.picture,
                                     folder / ("images/" + picture_file_name(*message->images)),
                                     std::filesystem::copy_options::skip_existing, missing);
        }
        if (m.comment) {
          message->comment =
              std::make_shared<Comment>(Comment{feed.now_login_user, m.comment_time, *m.comment});
        }
        messages.push_back(message);
        feed.all_messages.push_back(message);
      }
    }
    for (const SitePerson& p : input.people) feed.friends.push_back(user(p.uin, p.username));
    for (const RankedPerson& r : input.ranking) {
      feed.most_interactive_user.push_back({r.person.username, r.person.uin, r.count});
    }
  }
  ~ArchiveLists() { std::filesystem::remove_all(folder); }
};

class QuietStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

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

void BM_WriteSiteWithOwnerLists(benchmark::State& state) {
  static ArchiveLists lists;
  const Endpoints endpoints = Endpoints::from_build();
  QuietStatus status;
  const ExportServices offline{nullptr, endpoints, status};
  ExportResult result;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(site_folder(lists.folder));
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    result = write_site_export(lists.feed, lists.folder.string(), offline, {}, lists.owner);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  if (!result.succeeded()) state.SkipWithError(result.failure_text().c_str());
  state.counters["seconds"] = seconds;
  state.counters["files"] = static_cast<double>(result.site_written);
  state.counters["site_MB"] = megabytes(site_folder(lists.folder));
  state.counters["search_data_MB"] = megabytes(site_folder(lists.folder) / "data" / "search.js");
}

BENCHMARK(BM_WriteSiteFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSiteWithOwnerLists)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSiteUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace loomhaven::site

BENCHMARK_MAIN();
