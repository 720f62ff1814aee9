// loomhaven-cli: the desktop application's twin for a terminal, a script or a screen
// reader. Ctrl-C ends the harvest at once (what was gathered is still written); a second
// Ctrl-C also skips the remaining picture downloads.
#include <pthread.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigwait and pthread_sigmask are POSIX
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_run.h"
#include "desktop/desktop_notifier.h"
#include "desktop/secret_service_logins.h"
#include "model/endpoints.h"
#include "service/curl_http_client.h"

namespace {

using namespace loomhaven;

// Signals are taken by one thread with sigwait, so that cancelling (which locks) never
// happens inside a signal handler.
class InterruptWatcher {
 public:
  InterruptWatcher(Cancellation& first, Cancellation& second) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    thread_ = std::thread([this, &first, &second] {
      for (;;) {
        int signal_number = 0;
        if (sigwait(&signals_, &signal_number) != 0) continue;
        if (done_) return;
        if (!first.cancelled()) {
          first.cancel();
        } else {
          second.cancel();
        }
      }
    });
  }
  ~InterruptWatcher() {
    done_ = true;
    // SIGTERM is blocked everywhere and taken by the watcher's sigwait: this wakes it up,
    // it terminates nothing.
    pthread_kill(thread_.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
    thread_.join();
  }
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

 private:
  sigset_t signals_{};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const cli::ParseResult parsed = cli::parse_arguments(args);
  if (!parsed.options) {
    std::fprintf(stderr, "loomhaven-cli: %s\n\n%s", parsed.error.c_str(),
                 cli::usage_text().c_str());
    return cli::exit_code::bad_arguments;
  }
  if (parsed.options->help) {
    std::fputs(cli::usage_text().c_str(), stdout);
    return cli::exit_code::success;
  }
  if (parsed.options->version) {
    std::fputs(cli::version_text().c_str(), stdout);
    return cli::exit_code::success;
  }

  Cancellation stop_harvest;
  Cancellation stop_downloads;
  InterruptWatcher watcher(stop_harvest, stop_downloads);

  CurlHttpClient http;
  RealSleeper sleeper;
  const bool terminal = isatty(fileno(stderr)) != 0;
  cli::Terminal err(stderr, terminal);
  cli::Environment env{http,
                       Endpoints::from_build(),
                       system_clock(),
                       sleeper,
                       stop_harvest,
                       stop_downloads,
                       err,
                       stdout,
                       current_platform(),
                       std::filesystem::current_path() / "qr.png",
                       terminal};
  desktop::SecretServiceLogins kept_logins;
  desktop::FreedesktopNotifier notifier;
  env.kept_logins = &kept_logins;
  env.notifier = &notifier;
  env.interactive = terminal;
  std::error_code ec;
  env.program = std::filesystem::canonical("/proc/self/exe", ec);
  try {
    return cli::run_command(*parsed.options, env);
  } catch (const std::exception& e) {
    err.line(std::string{"loomhaven-cli: "} + e.what());
    return cli::exit_code::failure;
  }
}
