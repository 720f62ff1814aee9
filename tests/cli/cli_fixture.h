// A whole run of the command-line exporter against the service double, with its
// standard error and output kept in files and a sleeper that lets a test act between
// two waits.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "cli/cli_run.h"
#include "fakeqzone/fake_qzone.h"
#include "service/curl_http_client.h"
#include "support/desktop_doubles.h"
#include "support/recording_sinks.h"

namespace loomhaven::cli::testing {

namespace fs = std::filesystem;

using loomhaven::testing::MemoryKeptLogins;
using loomhaven::testing::RecordingNotifier;

// Returns at once like the counting sleeper, and lets a test act between two waits.
class HookSleeper final : public Sleeper {
 public:
  std::function<void()> hook;
  bool sleep_for(std::chrono::milliseconds, const Cancellation& cancel) override {
    if (hook) hook();
    return !cancel.cancelled();
  }
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_stream(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

class CliRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("loomhaven-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    err_file_ = std::tmpfile();
    out_file_ = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(err_file_);
    std::fclose(out_file_);
    fs::remove_all(root_);
  }

  int run(fakeqzone::FakeQzone& fake, const Options& options) {
    return run(fake, options, stop_harvest_, stop_downloads_);
  }
  // A run with Ctrl-C of its own, as the next process would have.
  int run(fakeqzone::FakeQzone& fake, const Options& options, Cancellation& stop_harvest,
          Cancellation& stop_downloads) {
    const Endpoints endpoints = Endpoints::all_at(fake.origin());
    Terminal err(err_file_, false);
    Environment env{http_,
                    endpoints,
                    clock_,
                    sleeper_,
                    stop_harvest,
                    stop_downloads,
                    err,
                    out_file_,
                    PlatformInfo{"Linux", root_, root_},
                    root_ / "qr.png"};
    env.kept_logins = keyring_;
    env.notifier = &notifier_;
    env.interactive = interactive_;
    return run_command(options, env);
  }

  fs::path account_folder() const { return root_ / "123456789"; }
  std::string err_text() { return read_stream(err_file_); }
  std::string out_text() { return read_stream(out_file_); }

  fs::path root_;
  std::FILE* err_file_ = nullptr;
  std::FILE* out_file_ = nullptr;
  CurlHttpClient http_;
  loomhaven::testing::FixedClock clock_{DateTime{2024, 5, 1, 9, 30, 0, 0}};
  HookSleeper sleeper_;
  Cancellation stop_harvest_;
  Cancellation stop_downloads_;
  MemoryKeptLogins kept_logins_;
  // The keyring a run uses: the one in memory unless a test gives the real one.
  desktop::KeptLogins* keyring_ = &kept_logins_;
  RecordingNotifier notifier_;
  bool interactive_ = true;
};

}  // namespace loomhaven::cli::testing
