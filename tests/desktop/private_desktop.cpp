/*
 * Runs the helper processes of the desktop tests: a gnome-keyring daemon, and a dbus-monitor that
 * records bus traffic into a file. Both are held as a ChildProcess, and their constructors return
 * once the bus or the recorded file shows them ready, or a time limit has passed. They need a
 * session bus and write their files below HOME, which the tests' main points at a scratch folder.
 */
#include "private_desktop.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill is POSIX
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "desktop/session_bus.h"

namespace loomhaven::testing {

namespace {

using namespace std::chrono_literals;

// Asks every 20 ms, and once more after the limit, so a condition that came true during the last
// sleep still counts.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

}  // namespace

std::filesystem::path scratch_home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::filesystem::path(home) : std::filesystem::path{};
}

// The program is looked up on PATH, and its output and errors share stdout_file. A program that
// can't be started doesn't throw here: the child exits with 127, and the caller notices only
// because it never becomes ready.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdin_text,
                           const std::filesystem::path& stdout_file) {
  int input[2];
  if (pipe(input) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    // If the child kept its copy of the write end, its input would never come to an end.
    close(input[1]);
    const int out = open(stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Not exit, which would run the exit handlers and flush the buffers copied from the parent.
    _exit(127);
  }
  close(input[0]);
  if (!stdin_text.empty()) {
    const ssize_t written = write(input[1], stdin_text.data(), stdin_text.size());
    (void)written;
  }
  // Gives the child its end of input, with or without text before it.
  close(input[1]);
}

ChildProcess::~ChildProcess() { stop(); }

// Waits until the child is gone, so it relies on SIGTERM ending it. Resetting pid_ makes a second
// call do nothing, such as the destructor's after an explicit stop; otherwise the signal could
// reach a process that was given the same number.
void ChildProcess::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

KeyringDaemon::KeyringDaemon(Lock lock)
    : daemon_(lock == unlocked ? std::vector<std::string>{"gnome-keyring-daemon", "--foreground",
                                                          "--unlock", "--components=secrets"}
                               : std::vector<std::string>{"gnome-keyring-daemon", "--foreground",
                                                          "--components=secrets"},
              lock == unlocked ? "test-keyring-password" : "",
              scratch_home() / "keyring-daemon.log") {
  // A locked daemon owns the name too, so ready says nothing about the keyring being open.
  ready_ = wait_until([] { return desktop::name_on_session_bus("org.freedesktop.secrets"); }, 10s);
}

KeyringDaemon::~KeyringDaemon() {
  // Stopped by hand because members are destroyed only after this body, and the wait below would
  // otherwise watch a daemon that is still running.
  daemon_.stop();
  // The next test must not find the name still owned by the one that went.
  wait_until([] { return !desktop::name_on_session_bus("org.freedesktop.secrets"); }, 5s);
}

namespace {
// A file of its own for each monitor: a later monitor must not read an earlier one's words.
std::filesystem::path next_monitor_file() {
  static int count = 0;
  return scratch_home() / ("bus-monitor-" + std::to_string(++count) + ".txt");
}
}  // namespace

BusMonitor::BusMonitor()
    : file_(next_monitor_file()),
      monitor_({"dbus-monitor", "--session",
                "type='method_call',interface='org.freedesktop.Notifications'",
                "type='signal',interface='com.canonical.Unity.LauncherEntry'"},
               "", file_) {
  // The monitor is listening once it has said who it is.
  wait_until(
      [this] {
        // Opened anew on each try, to read all that the monitor has written so far.
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("NameAcquired") != std::string::npos ||
               text.str().find("NameLost") != std::string::npos;
      },
      5s);
}

std::string BusMonitor::stop_and_read() {
  // What was sent has reached the monitor when a ping of the bus comes back.
  desktop::name_on_session_bus("org.freedesktop.DBus");
  // Leaves the monitor time to write out what it received before it is stopped.
  std::this_thread::sleep_for(200ms);
  monitor_.stop();
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace loomhaven::testing
