// Scheduled updates as systemd user units: a timer that starts, once a day at the time the
// user chose, a service that runs the command-line exporter for one account without a QR
// code. The units name the program and the base folder by absolute path, so that the run
// does not depend on where the scheduling was done from. Another platform's scheduler
// replaces this file and user_timer.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace loomhaven::desktop {

// Runs `systemctl --user` with these arguments; returns the exit status and the standard
// output. Tests put a stand-in on PATH.
struct CommandResult {
  int status = -1;
  std::string output;
};
using SystemctlUser = CommandResult (*)(const std::vector<std::string>& arguments);
CommandResult run_systemctl_user(const std::vector<std::string>& arguments);

struct DailyUpdate {
  std::string uin;
  int hour = 0;
  int minute = 0;
  std::filesystem::path program;      // the exporter, absolute
  std::filesystem::path base_folder;  // absolute
  // As the exporter's --formats takes it; empty: the exporter's default.
  std::string formats;
};

struct ScheduledUpdate {
  std::string uin;
  std::string time;      // "HH:MM"
  std::string next_run;  // as systemd tells it; empty when it does not know
};

// "HH:MM" with 00-23 and 00-59; none otherwise.
std::optional<std::pair<int, int>> parse_daily_time(const std::string& text);

// The two units' names and texts.
std::string timer_unit_name(const std::string& uin);
std::string service_unit_name(const std::string& uin);
std::string timer_unit_text(const DailyUpdate& update);
std::string service_unit_text(const DailyUpdate& update);

// Where user units live: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
std::filesystem::path user_unit_folder();

// What a scheduling step did: nothing went wrong (empty), or the words for the user.
struct ScheduleOutcome {
  bool ok = false;
  std::string message;
};

inline constexpr const char* no_user_systemd_text =
    "没有可用的用户级 systemd（例如在容器中），未安排自动更新";

// Writes and enables the units (replacing an earlier schedule of the account); without a
// user systemd writes nothing.
ScheduleOutcome schedule_daily_update(const DailyUpdate& update,
                                      SystemctlUser systemctl = run_systemctl_user);
// Disables and removes the account's units; nothing scheduled is no failure.
ScheduleOutcome unschedule_update(const std::string& uin,
                                  SystemctlUser systemctl = run_systemctl_user);
// Every account with scheduled updates, by account number, read from the unit files alone
// (no next run: nothing is asked of systemd).
std::vector<ScheduledUpdate> scheduled_times();
// The same with the next run of each, as systemd tells it.
std::vector<ScheduledUpdate> scheduled_updates(SystemctlUser systemctl = run_systemctl_user);

}  // namespace loomhaven::desktop
