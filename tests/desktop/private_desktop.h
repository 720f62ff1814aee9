// The desktop tests run on a bus and in a home of their own: main() starts the test
// binary again inside `dbus-run-session` with HOME and XDG_* pointing at a scratch folder,
// so neither the developer's keyring nor their notifications are ever touched. Inside, a
// test starts what it needs (the keyring daemon, a monitor of the bus) as children.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace loomhaven::testing {

// The scratch home of this run.
std::filesystem::path scratch_home();

// A child process with its standard output in a file; ended and waited for when it goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& stdin_text,
               const std::filesystem::path& stdout_file);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  void stop();
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// gnome-keyring-daemon serving the Secret Service on the private bus until it goes, with
// its login keyring unlocked, or locked with no one to unlock it.
class KeyringDaemon {
 public:
  enum Lock { unlocked, locked };
  explicit KeyringDaemon(Lock lock = unlocked);
  ~KeyringDaemon();
  KeyringDaemon(const KeyringDaemon&) = delete;
  KeyringDaemon& operator=(const KeyringDaemon&) = delete;
  bool ready() const { return ready_; }

 private:
  ChildProcess daemon_;
  bool ready_ = false;
};

// dbus-monitor watching the notification calls and the launcher's signals; text() is
// what it saw, once it has been stopped.
class BusMonitor {
 public:
  BusMonitor();
  std::string stop_and_read();

 private:
  std::filesystem::path file_;
  ChildProcess monitor_;
};

}  // namespace loomhaven::testing
