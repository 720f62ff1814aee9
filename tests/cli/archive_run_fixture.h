// Runs of loomhaven-cli one after another on one account of the service double, each as
// the next process would make it, and what they leave in the account's folder.
#pragma once

#include <map>
#include <string>

#include "cli_fixture.h"

namespace loomhaven::cli::testing {

namespace fs = std::filesystem;

inline constexpr const char* account = "123456789";

inline fakeqzone::Options account_options() {
  fakeqzone::Options options;
  options.items = 250;  // pages at 0, 100 and 200
  options.seed = 5;
  options.qr_success_after = 1;
  options.repeats = true;  // texts said again, posts sent twice, times that tell little
  return options;
}

// The HTML pages only where they are looked at: their pictures take the longest.
// The feed alone: these runs are about the feed's archive, and the owner's lists have runs
// of their own (lists_into, owner_lists_runs_test), which would only slow every run here.
inline Options export_into(const fs::path& base, bool with_html = false) {
  Options options;
  options.output = base.string();
  options.formats = {ExportFormat::json, ExportFormat::markdown};
  if (with_html) options.formats.push_back(ExportFormat::html);
  options.sources.clear();
  return options;
}

// The same with the owner's post list and guestbook walked after the feed, as by default.
inline Options lists_into(const fs::path& base) {
  Options options = export_into(base);
  options.sources = sources::every_list_source();
  return options;
}

inline Options status_of(const fs::path& base) {
  Options options;
  options.command = Command::status;
  options.output = base.string();
  return options;
}

// Names alike, and each file byte for byte (the name of a differing one, not its bytes).
inline void expect_same_files(const std::map<std::string, std::string>& actual,
                              const std::map<std::string, std::string>& expected) {
  std::vector<std::string> names, expected_names;
  for (const auto& [name, bytes] : actual) names.push_back(name);
  for (const auto& [name, bytes] : expected) expected_names.push_back(name);
  ASSERT_EQ(names, expected_names);
  for (const auto& [name, bytes] : expected) {
    EXPECT_TRUE(actual.at(name) == bytes) << name << " differs";
  }
}

// The exports in an account's folder, by name (the pictures and the archive left out).
inline std::map<std::string, std::string> export_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".json" || ext == ".md" || ext == ".html") {
      files[entry.path().filename().string()] = read_file(entry.path());
    }
  }
  return files;
}

inline std::size_t requests_with(const fakeqzone::FakeQzone& fake, std::string_view count) {
  std::size_t n = 0;
  for (const auto& r : fake.requests_to(fake.feed_path())) {
    n += r.query.find(std::string{"&count="} + std::string{count} + "&") != std::string::npos;
  }
  return n;
}

inline std::size_t page_requests(const fakeqzone::FakeQzone& fake) {
  return requests_with(fake, "100");
}

// The pages after the first one (the account has three): where a run is ended.
inline constexpr int later_pages[] = {1, 2};

class ArchiveRun : public CliRun {
 protected:
  // The files of one uninterrupted run into a base folder of its own.
  std::map<std::string, std::string> uninterrupted(fakeqzone::FakeQzone& fake,
                                                   bool with_html = false) {
    Cancellation stop, downloads;
    EXPECT_EQ(run(fake, export_into(root_ / "whole", with_html), stop, downloads),
              exit_code::success);
    return export_files(root_ / "whole" / account);
  }

  // The next process, with a Ctrl-C of its own; run_err and run_out give what it wrote.
  int next_run(fakeqzone::FakeQzone& fake, const Options& options) {
    Cancellation stop;
    return next_run(fake, options, stop);
  }
  int next_run(fakeqzone::FakeQzone& fake, const Options& options, Cancellation& stop) {
    err_mark_ = err_text().size();
    out_mark_ = out_text().size();
    Cancellation downloads;
    return run(fake, options, stop, downloads);
  }
  std::string run_err() { return err_text().substr(err_mark_); }
  std::string run_out() { return out_text().substr(out_mark_); }

  std::size_t err_mark_ = 0;
  std::size_t out_mark_ = 0;
};

}  // namespace loomhaven::cli::testing
