// fakeqzone: the service double as a program, for the offline demo and manual runs.
#include <pthread.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigwait is POSIX, not <csignal>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fakeqzone/fake_qzone.h"

namespace {

void usage() {
  std::cerr << "usage: fakeqzone [--port N] [--items N] [--seed N] [--qr-success-after N]\n"
               "                 [--posts N]      (the post list's size; default: the feed's\n"
               "                                   own posts and as many again)\n"
               "                 [--guestbook N]  (messages in the guestbook)\n"
               "                 [--qr-final success|expired|refused] [--uin TEXT] [--nick TEXT]\n"
               "                 [--feed-fault NAME --fault-times N]\n"
               "                 [--busy-after N --busy-seconds S]\n"
               "                 [--picture-fault stall|trickle --picture-delay MS]\n"
               "                 [--logged-out-after N]  (the login expires after N feed and\n"
               "                                          list requests; 0: from the start)\n"
               "                 [--changed-markup]      (items carry a class string the\n"
               "                                          client does not know)\n";
}

// Ends the process with status 2 instead of returning an error, which is possible because main
// parses all flags before it starts the server.
int as_int(std::string_view flag, const std::string& text) {
  std::size_t used = 0;
  int value = 0;
  try {
    // stoi stops quietly at the first character it cannot use and reports in `used` how many it
    // took: "12x" gives 12 with used at 2, which differs from the length 3 and is refused below.
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Text without digits and numbers too large for an int both throw; zero makes the length test
    // fail for them.
    used = 0;
  }
  // The empty test is needed on its own, since for empty text `used` and the size are both 0 and
  // would compare equal.
  if (used != text.size() || text.empty()) {
    std::cerr << "fakeqzone: " << flag << " needs a whole number\n";
    std::exit(2);
  }
  return value;
}

// An unknown name gives nullopt rather than F::none, so that main can refuse a misspelt fault
// instead of running without one.
std::optional<fakeqzone::FeedFault> fault_named(std::string_view name) {
  using F = fakeqzone::FeedFault;
  // The keys are views of string literals, which live as long as the program, so the static map
  // never dangles.
  static const std::map<std::string_view, F> faults = {
      {"none", F::none},
      {"status_500", F::status_500},
      {"charset_gbk", F::charset_gbk},
      {"charset_utf8_without_hyphen", F::charset_utf8_without_hyphen},
      {"status_404", F::status_404},
      {"no_charset", F::no_charset},
      {"slow_headers", F::slow_headers},
      {"stall_body", F::stall_body},
      {"reset", F::reset},
      {"cut_short", F::cut_short},
      {"empty_text", F::empty_text}};
  const auto it = faults.find(name);
  if (it == faults.end()) return std::nullopt;
  return it->second;
}

}  // namespace

int main(int argc, char** argv) {
  fakeqzone::Options options;
  fakeqzone::FeedFault fault = fakeqzone::FeedFault::none;
  int fault_times = -1;
  int busy_after = 1;
  int busy_seconds = 0;
  fakeqzone::PictureFault picture_fault = fakeqzone::PictureFault::none;
  int picture_delay_ms = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      usage();
      return 0;
    }
    if (flag == "--changed-markup") {
      options.changed_markup = true;
      continue;
    }
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    const std::string value = argv[++i];
    if (flag == "--port") {
      options.port = as_int(flag, value);
    } else if (flag == "--items") {
      options.items = as_int(flag, value);
    } else if (flag == "--posts") {
      options.posts = as_int(flag, value);
    } else if (flag == "--guestbook") {
      options.guestbook = as_int(flag, value);
    } else if (flag == "--seed") {
      options.seed = static_cast<std::uint32_t>(as_int(flag, value));
    } else if (flag == "--qr-success-after") {
      options.qr_success_after = as_int(flag, value);
    } else if (flag == "--qr-final") {
      if (value == "success") {
        options.qr_final = fakeqzone::QrState::success;
      } else if (value == "expired") {
        options.qr_final = fakeqzone::QrState::expired;
      } else if (value == "refused") {
        options.qr_final = fakeqzone::QrState::refused;
      } else {
        usage();
        return 2;
      }
    } else if (flag == "--uin") {
      options.account_uin = value;
    } else if (flag == "--nick") {
      options.nick = value;
    } else if (flag == "--feed-fault") {
      const auto named = fault_named(value);
      if (!named) {
        std::cerr << "fakeqzone: unknown feed fault " << value << "\n";
        return 2;
      }
      fault = *named;
    } else if (flag == "--fault-times") {
      fault_times = as_int(flag, value);
    } else if (flag == "--busy-after") {
      busy_after = as_int(flag, value);
    } else if (flag == "--busy-seconds") {
      busy_seconds = as_int(flag, value);
    } else if (flag == "--picture-fault") {
      if (value == "stall") {
        picture_fault = fakeqzone::PictureFault::stall;
      } else if (value == "trickle") {
        picture_fault = fakeqzone::PictureFault::trickle;
      } else if (value != "none") {
        std::cerr << "fakeqzone: unknown picture fault " << value << "\n";
        return 2;
      }
    } else if (flag == "--logged-out-after") {
      options.logged_out_after = as_int(flag, value);
      if (*options.logged_out_after < 0) {
        std::cerr << "fakeqzone: --logged-out-after needs a number from 0\n";
        return 2;
      }
    } else if (flag == "--picture-delay") {
      picture_delay_ms = as_int(flag, value);
    } else {
      usage();
      return 2;
    }
  }

  // The signals are taken by sigwait below; blocked before any thread starts, so that no
  // server thread receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  fakeqzone::FakeQzone fake{options};
  try {
    fake.start();
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
  fake.set_feed_fault(fault, fault_times);
  if (busy_seconds > 0) fake.set_busy_window(busy_after, std::chrono::seconds(busy_seconds));
  fake.set_picture_fault(picture_fault, std::chrono::milliseconds(picture_delay_ms));
  std::cout << "fakeqzone listening on " << fake.origin() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  fake.stop();
  return 0;
}
