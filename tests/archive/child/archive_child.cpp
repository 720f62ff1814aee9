// Another process for the archive tests: what a second program (or a killed harvest) does
// to an archive, run from the tests by its path.
//   archive_child open FILE     exits 0 when the archive opened, 10 when it was refused as
//                               in use by another process with a message that says so, 11
//                               for any other refusal.
//   archive_child hold FILE     opens the archive, prints "held" and keeps it open until
//                               its standard input ends; 11 when it could not open it.
//   archive_child export ORIGIN BASE "YYYY-MM-DD HH:MM" PAGE
//                               loomhaven-cli export --output BASE --formats json,md
//                               against the service double at ORIGIN, with the clock standing
//                               at that time and no waiting between requests, up to the
//                               request for page PAGE (from 0): there it prints "before page
//                               PAGE" and waits to be killed, the pages before it kept in the
//                               archive and none after.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "cli/cli_run.h"
#include "files/platform.h"
#include "service/curl_http_client.h"

namespace {

using namespace loomhaven;

class StandingClock final : public Clock {
 public:
  explicit StandingClock(DateTime now) : now_(now) {}
  DateTime now_local() const override { return now_; }
  double unix_seconds() const override { return 1700000000.5; }

 private:
  DateTime now_;
};

// The service's client, which holds the harvest for good at the request for one page.
class HeldBeforePage final : public HttpClient {
 public:
  explicit HeldBeforePage(long long page) : page_(page) {}
  HttpResponse get(const HttpRequest& request) override {
    if (query_value(request, "count") == "100" &&
        query_value(request, "offset") == std::to_string(page_ * 100)) {
      std::cout << "before page " << page_ << std::endl;
      for (;;) ::pause();
    }
    return client_.get(request);
  }

 private:
  static std::string query_value(const HttpRequest& request, std::string_view key) {
    for (const auto& [name, value] : request.query) {
      if (name == key) return value;
    }
    return {};
  }

  long long page_;
  CurlHttpClient client_;
};

class NoWaiting final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds /*duration*/, const Cancellation& cancel) override {
    return !cancel.cancelled();
  }
};

int export_against(const std::string& origin, const std::string& base, const char* now,
                   const char* page) {
  DateTime at;
  long long held_at = 0;
  if (std::sscanf(now, "%d-%d-%d %d:%d", &at.year, &at.month, &at.day, &at.hour, &at.minute) != 5 ||
      std::sscanf(page, "%lld", &held_at) != 1) {
    return 2;
  }
  const StandingClock clock(at);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet == nullptr) return 2;
  HeldBeforePage http(held_at);
  const Endpoints endpoints = Endpoints::all_at(origin);
  NoWaiting sleeper;
  Cancellation stop_harvest;
  Cancellation stop_downloads;
  cli::Terminal err(quiet, false);
  cli::Environment env{http,
                       endpoints,
                       clock,
                       sleeper,
                       stop_harvest,
                       stop_downloads,
                       err,
                       quiet,
                       PlatformInfo{"Linux", base, base},
                       std::filesystem::path(base) / "qr.png"};
  cli::Options options;
  options.output = base;
  options.formats = {ExportFormat::json, ExportFormat::markdown};
  const int status = cli::run_command(options, env);
  std::fclose(quiet);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 3 && (mode == "open" || mode == "hold")) {
    try {
      loomhaven::Archive archive(argv[2]);
      if (mode == "open") return 0;
      std::cout << "held" << std::endl;
      for (std::string line; std::getline(std::cin, line);) {
      }
      return 0;
    } catch (const loomhaven::ArchiveError& e) {
      std::cerr << e.what() << "\n";
      const bool says_so = std::string_view(e.what()).find("另一个程序") != std::string_view::npos;
      return mode == "open" && e.fault() == loomhaven::ArchiveFault::in_use && says_so ? 10 : 11;
    }
  }
  if (argc == 6 && mode == "export") return export_against(argv[2], argv[3], argv[4], argv[5]);
  std::cerr << "usage: archive_child open|hold FILE | export ORIGIN BASE NOW PAGE\n";
  return 2;
}
