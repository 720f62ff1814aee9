// Harvests of the service double's account through the archive, as the window and
// loomhaven-cli run them: each harvest a fresh session on the same account folder, with
// waits that return at once, and the exports it leads to read back as bytes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "archive/archive_page_sink.h"
#include "archive_fixtures.h"
#include "export/export_list.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/harvest_driver.h"
#include "model/result_lists.h"
#include "service/curl_http_client.h"
#include "support/recording_harvest.h"
#include "support/recording_sinks.h"

namespace loomhaven::testing {

// The real client, with a look at each request before it goes.
class WatchedHttp final : public HttpClient {
 public:
  std::function<void(const HttpRequest&)> before;
  HttpResponse get(const HttpRequest& request) override {
    if (before) before(request);
    return client_.get(request);
  }

 private:
  CurlHttpClient client_;
};

inline bool is_feed_page_request(const HttpRequest& request) {
  for (const auto& [key, value] : request.query) {
    if (key == "count") return value == "100";
  }
  return false;
}

// Waits that return at once and move a virtual clock on instead, which the double's busy
// window is measured on: an hour of patience passes in milliseconds.
class VirtualSleeper final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) override {
    if (cancel.cancelled()) return false;
    waited_ += duration.count();
    return !cancel.cancelled();
  }
  std::chrono::steady_clock::time_point now() const {
    return start_ + std::chrono::milliseconds(waited_.load());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<long long> waited_{0};
};

struct FakeAccount {
  explicit FakeAccount(fakeqzone::Options options) : fake(std::move(options)) {
    fake.start();
    fake.set_clock([this] { return sleeper.now(); });
    endpoints = Endpoints::all_at(fake.origin());
  }

  // One harvest as a new process makes it: a fresh login on the account's folder.
  HarvestEnd harvest(const std::filesystem::path& base, HarvestOptions options = {}) {
    return with_fresh_login(base, [&](ServiceContext& ctx) {
      const auto sink = ArchivePageSink::open_in(state->output_folder(), endpoints);
      return run_harvest(ctx, *recorder, *recorder, *sink, options);
    });
  }

  // The same harvest kept in memory only, with no archive at all (the login has made the
  // account's folder, as it does before every harvest).
  HarvestEnd harvest_in_memory(const std::filesystem::path& base) {
    return with_fresh_login(base, [&](ServiceContext& ctx) {
      std::filesystem::create_directories(state->output_folder());
      return run_harvest(ctx, *recorder, *recorder);
    });
  }

  std::size_t feed_page_requests() const {
    std::size_t pages = 0;
    for (const auto& r : fake.requests_to(fake.feed_path())) {
      pages += r.query.find("&count=100&") != std::string::npos ? 1 : 0;
    }
    return pages;
  }

  // Every list in JSON and Markdown, as the last harvest's state gives them.
  std::map<std::string, std::string> exports(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::map<std::string, std::string> files;
    const StateSnapshot lists = state->snapshot();
    for (const ResultList& list : result_lists()) {
      ExportTarget target = export_target(*state, std::string{list.title});
      target.save_path = folder.string();
      for (const ExportFormat format : {ExportFormat::json, ExportFormat::markdown}) {
        RecordingStatus quiet;
        const ExportServices services{&http, endpoints, quiet, nullptr};
        const ExportResult result = export_list(format, list.records(lists), target, services);
        EXPECT_TRUE(result.succeeded()) << list.title;
        const std::string path = export_path(target, extension_of(format));
        files[std::filesystem::path(path).filename().string()] = file_bytes(path);
      }
    }
    return files;
  }

  template <typename Run>
  HarvestEnd with_fresh_login(const std::filesystem::path& base, Run run) {
    session = std::make_unique<PageSession>();
    state = std::make_unique<SessionState>();
    status = std::make_unique<RecordingStatus>();
    recorder = std::make_unique<RecordingHarvest>();
    cancel = std::make_unique<Cancellation>();
    session->store_user_cookies_once(fake.login_cookies());
    state->set_login_user(std::make_shared<User>("123456789", "小明", endpoints));
    state->set_output_folder((base / "123456789").string());
    ServiceContext ctx{http, *session, *state, *status, endpoints, *clock, sleeper, *cancel, false};
    ctx.patience = patience;
    fake.clear_requests();
    return run(ctx);
  }

  VirtualSleeper sleeper;
  fakeqzone::FakeQzone fake;
  Endpoints endpoints;
  WatchedHttp http;
  std::unique_ptr<Clock> clock = std::make_unique<FixedClock>(DateTime{2024, 5, 21, 12, 0, 0});
  std::chrono::minutes patience{0};
  std::unique_ptr<PageSession> session;
  std::unique_ptr<SessionState> state;
  std::unique_ptr<RecordingStatus> status;
  std::unique_ptr<RecordingHarvest> recorder;
  std::unique_ptr<Cancellation> cancel;
};

}  // namespace loomhaven::testing
