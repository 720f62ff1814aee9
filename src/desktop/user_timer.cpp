#include "desktop/user_timer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "files/atomic_file.h"

extern char** environ;

namespace loomhaven::desktop {

namespace {

// The file pattern in scheduled_times spells this prefix out again; change both together, or
// schedules drop out of the list.
constexpr const char* unit_prefix = "loomhaven-update-";

// The zero matters when reading back: 7 becomes "07", as the two-digit calendar pattern requires.
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One argument of ExecStart: quoted, with the backslash and quote escaped, and the
// characters systemd would expand ("%" specifiers, "$" variables) doubled. A line break
// cannot stand in a unit and is refused by the caller's checks.
std::string exec_argument(const std::string& value) {
  std::string out = "\"";
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '%':
        out += "%%";
        break;
      case '$':
        out += "$$";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// Unit files are read line by line, so a line break inside a value would end its directive and
// start another.
bool fits_in_a_unit(const std::string& value) {
  return value.find_first_of("\n\r") == std::string::npos;
}

// The query needs a running user manager to answer. A systemctl that could not be started also
// counts as no, since its status stays -1.
bool user_systemd_runs(SystemctlUser systemctl) {
  return systemctl({"show-environment"}).status == 0;
}

}  // namespace

CommandResult run_systemctl_user(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"systemctl", "--user", "--no-pager"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  // These pointers lead into argv's own strings, so argv must stay unchanged until the spawn; the
  // closing null ends the list.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or the read loop would never see the end of
  // the output.
  close(out[1]);
  CommandResult result;
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  char buffer[4096];
  // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
  // waiting first would then hang both.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and is reported as -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The pattern admits two digits on each side, so stoi cannot fail: "07:30" gives {7, 30}, while
// "7:30" and "24:00" give none.
std::optional<std::pair<int, int>> parse_daily_time(const std::string& text) {
  static const std::regex pattern("^([01][0-9]|2[0-3]):([0-5][0-9])$");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  return std::pair{std::stoi(match[1].str()), std::stoi(match[2].str())};
}

std::string timer_unit_name(const std::string& uin) { return unit_prefix + uin + ".timer"; }
std::string service_unit_name(const std::string& uin) { return unit_prefix + uin + ".service"; }

// For 7 and 5 the calendar line reads "OnCalendar=*-*-* 07:05:00", the exact form scheduled_times
// looks for.
std::string timer_unit_text(const DailyUpdate& update) {
  return "[Unit]\n"
         "Description=Loomhaven daily update of " +
         update.uin +
         "\n\n"
         "[Timer]\n"
         "OnCalendar=*-*-* " +
         two_digits(update.hour) + ":" + two_digits(update.minute) +
         ":00\n"
         // A run missed while the computer was off is made up at the next start; a few
         // minutes of spread keep many machines from asking the service at the same second.
         "Persistent=true\n"
         "RandomizedDelaySec=5min\n"
         "Unit=" +
         service_unit_name(update.uin) +
         "\n\n"
         "[Install]\n"
         "WantedBy=timers.target\n";
}

std::string service_unit_text(const DailyUpdate& update) {
  std::string command = exec_argument(update.program.string());
  std::vector<std::string> arguments{"export",
                                     "--account",
                                     update.uin,
                                     "--no-qr",
                                     "--notify",
                                     "--output",
                                     update.base_folder.string()};
  if (!update.formats.empty()) {
    arguments.emplace_back("--formats");
    arguments.push_back(update.formats);
  }
  // Each argument is quoted on its own, so a folder such as /srv/50% off stays one argument,
  // written "/srv/50%% off".
  for (const std::string& a : arguments) command += " " + exec_argument(a);
  return "[Unit]\n"
         "Description=Loomhaven update of " +
         update.uin +
         "\n"
         "After=network-online.target\n\n"
         "[Service]\n"
         "Type=oneshot\n"
         "ExecStart=" +
         command + "\n";
}

std::filesystem::path user_unit_folder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
  if (config != nullptr && *config == '/') return std::filesystem::path(config) / "systemd/user";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".config/systemd/user";
}

ScheduleOutcome schedule_daily_update(const DailyUpdate& update, SystemctlUser systemctl) {
  // Checked before anything is asked of systemd or written, so a refused path leaves an earlier
  // schedule untouched.
  if (!update.program.is_absolute() || !update.base_folder.is_absolute() ||
      !fits_in_a_unit(update.program.string()) || !fits_in_a_unit(update.base_folder.string()) ||
      !fits_in_a_unit(update.formats)) {
    return {false, "程序或基础目录的路径无法写入定时任务"};
  }
  if (!user_systemd_runs(systemctl)) return {false, no_user_systemd_text};
  const std::filesystem::path folder = user_unit_folder();
  try {
    std::filesystem::create_directories(folder);
    // The service goes first, so that a timer is not written when its service could not be.
    write_file_atomically(folder / service_unit_name(update.uin), service_unit_text(update));
    write_file_atomically(folder / timer_unit_name(update.uin), timer_unit_text(update));
  } catch (const std::exception& e) {
    return {false, std::string{"无法写入定时任务: "} + e.what()};
  }
  // Makes systemd read the files just written before it is asked to enable the timer. Only the
  // enabling decides success.
  systemctl({"daemon-reload"});
  if (systemctl({"enable", "--now", timer_unit_name(update.uin)}).status != 0) {
    return {false, "systemctl 未能启用 " + timer_unit_name(update.uin)};
  }
  return {true, "已安排每天 " + two_digits(update.hour) + ":" + two_digits(update.minute) +
                    " 自动更新 " + update.uin};
}

ScheduleOutcome unschedule_update(const std::string& uin, SystemctlUser systemctl) {
  const std::filesystem::path folder = user_unit_folder();
  std::error_code ec;
  // The timer file alone tells whether the account is scheduled; a service file without one counts
  // as nothing scheduled.
  const bool had = std::filesystem::exists(folder / timer_unit_name(uin), ec);
  if (!had) return {true, uin + " 没有安排自动更新"};
  if (!user_systemd_runs(systemctl)) return {false, no_user_systemd_text};
  // Disabling comes before the removal, while systemctl can still read the unit's install section.
  // Its result is not checked, and the files are removed either way.
  systemctl({"disable", "--now", timer_unit_name(uin)});
  std::filesystem::remove(folder / timer_unit_name(uin), ec);
  std::filesystem::remove(folder / service_unit_name(uin), ec);
  // Reloads once the files are gone, so systemd stops knowing the removed units.
  systemctl({"daemon-reload"});
  return {true, "已取消 " + uin + " 的自动更新"};
}

std::vector<ScheduledUpdate> scheduled_times() {
  std::vector<ScheduledUpdate> found;
  const std::filesystem::path folder = user_unit_folder();
  std::error_code ec;
  // Only names with an account of 5 to 11 digits are taken; other units in the folder are skipped.
  static const std::regex timer_file("^loomhaven-update-([0-9]{5,11})\\.timer$");
  static const std::regex calendar("^OnCalendar=\\*-\\*-\\* ([0-9]{2}:[0-9]{2}):00$");
  // A missing or unreadable folder sets the error code and ends the loop, giving an empty list
  // rather than an exception.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, timer_file)) continue;
    ScheduledUpdate update;
    update.uin = match[1].str();
    std::ifstream in(it->path());
    for (std::string line; std::getline(in, line);) {
      // A timer without a line of this form is still listed, with an empty time.
      if (std::smatch time; std::regex_match(line, time, calendar)) update.time = time[1].str();
    }
    found.push_back(std::move(update));
  }
  // Accounts compare as text, not as numbers: "100000" comes before "99999".
  std::sort(found.begin(), found.end(),
            [](const ScheduledUpdate& a, const ScheduledUpdate& b) { return a.uin < b.uin; });
  return found;
}

std::vector<ScheduledUpdate> scheduled_updates(SystemctlUser systemctl) {
  std::vector<ScheduledUpdate> updates = scheduled_times();
  for (ScheduledUpdate& update : updates) {
    const CommandResult next = systemctl(
        {"show", "--property=NextElapseUSecRealtime", "--value", timer_unit_name(update.uin)});
    // Keeps the first line without its line break; on failure next_run stays empty and the account
    // remains listed.
    if (next.status == 0) update.next_run = next.output.substr(0, next.output.find('\n'));
  }
  return updates;
}

}  // namespace loomhaven::desktop
