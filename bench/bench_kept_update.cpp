// An update through a kept login, as a scheduled run makes it: loomhaven-cli export
// --account UIN --no-qr against the service double on 127.0.0.1, with the real pacing, on
// a 10,000-item account that 3 new items were added to. The archive is filled beforehand
// (a first run with --remember, without waiting). Prints the requests of each kind and the
// seconds of the update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "bench_doubles.h"
#include "cli/cli_run.h"
#include "desktop/kept_logins.h"
#include "fakeqzone/fake_qzone.h"
#include "service/curl_http_client.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;

constexpr int account_items = 10000;

// Keeps logins in a map for as long as the benchmark function runs, so that what the first run
// stores is there for each later update to load.
class KeyringInMemory final : public desktop::KeptLogins {
 public:
  desktop::KeyringState state() override { return {true, {}}; }
  // A second store for the same account replaces its cookies, and the result is true in either
  // case.
  bool store(const std::string& uin, const CookieMap& cookies) override {
    kept_[uin] = cookies;
    return true;
  }
  // Hands back a copy of the cookies, or nullopt for an account that was not stored or was
  // forgotten.
  std::optional<CookieMap> load(const std::string& uin) override {
    const auto found = kept_.find(uin);
    return found == kept_.end() ? std::nullopt : std::optional(found->second);
  }
  void forget(const std::string& uin) override { kept_.erase(uin); }

 private:
  std::map<std::string, CookieMap> kept_;
};

// One command run with its own HTTP client and cancellations. Only the double, the keyring and the
// files under base carry over from one call to the next, so an update finds the login and the
// archive of the first run there.
int run(fakeqzone::FakeQzone& fake, const cli::Options& options, Sleeper& sleeper,
        desktop::KeptLogins& keyring, const fs::path& base) {
  CurlHttpClient http;
  const Endpoints endpoints = Endpoints::all_at(fake.origin());
  Cancellation stop_harvest;
  Cancellation stop_downloads;
  // The terminal and the environment both write to this handle, so it is closed only after
  // run_command has returned.
  std::FILE* sink = std::fopen("/dev/null", "w");
  cli::Terminal err(sink, false);
  cli::Environment env{http,
                       endpoints,
                       system_clock(),
                       sleeper,
                       stop_harvest,
                       stop_downloads,
                       err,
                       sink,
                       PlatformInfo{"Linux", base, base},
                       base / "qr.png"};
  env.kept_logins = &keyring;
  env.interactive = false;
  const int status = cli::run_command(options, env);
  std::fclose(sink);
  return status;
}

void BM_UpdateThroughAKeptLogin(benchmark::State& state) {
  const fs::path base = fs::temp_directory_path() / "loomhaven-bench-kept-update";
  // The path is the same each time, and the early returns below leave the folder behind. An
  // archive left there would turn the first harvest into an update.
  fs::remove_all(base);
  fs::create_directories(base);
  fakeqzone::FakeQzone fake({.items = account_items, .seed = 9, .qr_success_after = 1});
  fake.start();
  KeyringInMemory keyring;
  NoWaiting no_waiting;
  cli::Options first;
  first.formats = {ExportFormat::json};
  first.remember = true;
  if (run(fake, first, no_waiting, keyring, base) != cli::exit_code::success) {
    state.SkipWithError("the first harvest failed");
    return;
  }

  // The copy keeps the JSON format of the first run; the login is looked up by account instead of
  // being stored again.
  cli::Options update = first;
  update.remember = false;
  update.account = "123456789";
  update.no_qr = true;
  RealSleeper pacing;
  // Overwritten in each iteration, so the counters and the printed line tell of the last update:
  // the third, when the account has grown to 10,009 items, 3 of them new.
  std::size_t feed = 0;
  std::size_t profile = 0;
  std::size_t all = 0;
  std::size_t qr = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fake.add_items_on_top(3);
    // Without this the first update would also count the requests of the 10,000-item harvest.
    fake.clear_requests();
    state.ResumeTiming();
    // Wall time, so that the waits of the pacing count too.
    const auto began = std::chrono::steady_clock::now();
    if (run(fake, update, pacing, keyring, base) != cli::exit_code::success) {
      state.SkipWithError("the update failed");
      return;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    feed = fake.requests_to(fake.feed_path()).size();
    profile = fake.requests_to(fake.profile_path()).size();
    qr = fake.requests_to("/ptqrshow").size();
    all = fake.requests().size();
  }
  state.counters["feed_requests"] = static_cast<double>(feed);
  state.counters["profile_requests"] = static_cast<double>(profile);
  state.counters["qr_requests"] = static_cast<double>(qr);
  state.counters["all_requests"] = static_cast<double>(all);
  state.counters["seconds"] = seconds;
  std::printf(
      "update of a %d-item account with 3 new items through a kept login: %zu feed, %zu "
      "profile, %zu QR, %zu requests in all (pictures and avatars included), %.2f s\n",
      account_items, feed, profile, qr, all, seconds);
  fs::remove_all(base);
}

// A fixed count runs the function once, so the long first harvest is not repeated while the
// library looks for a suitable number of iterations.
BENCHMARK(BM_UpdateThroughAKeptLogin)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace loomhaven

BENCHMARK_MAIN();
