// Daily updates as systemd user units: the units pass systemd's own check, and the
// enabling goes through a stand-in systemctl on PATH that records what it was asked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/user_timer.h"
#include "private_desktop.h"

namespace loomhaven::desktop {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", because its unopened buffer puts nothing into text.
// calls() relies on this when the script was never run and there is no log.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// systemctl as a script: it records its arguments one call a line, and answers
// show-environment as a running user manager would, or as none there is.
class StandInSystemctl {
 public:
  // The script joins a call's arguments with spaces through $* and searches that string, so
  // options in front, such as --user --no-pager, do not hide the word it looks for. The flag
  // decides the exit status of show-environment; other calls end with 0, whatever they ask for.
  explicit StandInSystemctl(bool user_manager_runs) {
    const fs::path bin = testing::scratch_home() / "bin";
    fs::create_directories(bin);
    log_ = testing::scratch_home() / "systemctl.log";
    fs::remove(log_);
    const fs::path script = bin / "systemctl";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo \"$*\" >> '" << log_.string() << "'\n"
                          << "case \"$*\" in\n"
                          << "  *show-environment*) exit " << (user_manager_runs ? 0 : 1) << " ;;\n"
                          << "  *NextElapseUSecRealtime*) echo 'Fri 2026-12-18 03:30:00 UTC' ;;\n"
                          << "esac\n"
                          << "exit 0\n";
    // A file written through ofstream is not executable, and the search along PATH would pass it
    // over.
    fs::permissions(script, fs::perms::owner_all);
    path_ = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  ~StandInSystemctl() { setenv("PATH", path_.c_str(), 1); }
  StandInSystemctl(const StandInSystemctl&) = delete;
  StandInSystemctl& operator=(const StandInSystemctl&) = delete;
  std::string calls() const { return read(log_); }

 private:
  fs::path log_;
  std::string path_;
};

DailyUpdate daily_update() {
  DailyUpdate update;
  update.uin = "123456789";
  update.hour = 3;
  update.minute = 30;
  // The link resolves to the absolute path of the running test binary, a program that exists, as
  // systemd's check of ExecStart needs.
  update.program = fs::canonical("/proc/self/exe");
  // A base folder with what a unit file would otherwise read as its own syntax.
  update.base_folder = testing::scratch_home() / "备份 50% $HOME \"q\" \\x";
  update.formats = "json,site";
  return update;
}

TEST(UserTimer, TheUnitsPassSystemdsCheckAndRunTheExporterUnattended) {
  const DailyUpdate update = daily_update();
  const fs::path folder = testing::scratch_home() / "units";
  fs::create_directories(folder);
  std::ofstream(folder / service_unit_name(update.uin)) << service_unit_text(update);
  std::ofstream(folder / timer_unit_name(update.uin)) << timer_unit_text(update);

  const std::string timer = read(folder / timer_unit_name(update.uin));
  EXPECT_NE(timer.find("OnCalendar=*-*-* 03:30:00\n"), std::string::npos);
  EXPECT_NE(timer.find("Persistent=true\n"), std::string::npos);
  EXPECT_NE(timer.find("RandomizedDelaySec=5min\n"), std::string::npos);
  const std::string service = read(folder / service_unit_name(update.uin));
  // The folder's special characters must arrive escaped: % and $ are doubled, while a quote or a
  // backslash gets a backslash before it. So 50% $HOME "q" \x becomes 50%% $$HOME \"q\" \\x, and
  // systemd passes the original text to the program as one argument.
  EXPECT_NE(service.find("ExecStart=\"" + update.program.string() +
                         "\" \"export\" \"--account\" \"123456789\" \"--no-qr\" \"--notify\" "
                         "\"--output\" \"" +
                         testing::scratch_home().string() +
                         "/备份 50%% $$HOME \\\"q\\\" \\\\x\" \"--formats\" \"json,site\"\n"),
            std::string::npos)
      << service;

  // Both units are checked together, since the timer needs its service to be found. Output and
  // errors go to verify.log, which is printed if the exit status is not 0.
  const std::string verify = "XDG_RUNTIME_DIR='" + (testing::scratch_home() / "run").string() +
                             "' systemd-analyze --user verify '" +
                             (folder / timer_unit_name(update.uin)).string() + "' '" +
                             (folder / service_unit_name(update.uin)).string() + "' > '" +
                             (testing::scratch_home() / "verify.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(verify.c_str()), 0) << read(testing::scratch_home() / "verify.log");
  EXPECT_TRUE(fs::exists(update.program));
}

TEST(UserTimer, ScheduleListAndRemove) {
  const StandInSystemctl systemctl(/*user_manager_runs=*/true);
  const DailyUpdate update = daily_update();
  const ScheduleOutcome scheduled = schedule_daily_update(update);
  ASSERT_TRUE(scheduled.ok) << scheduled.message;
  EXPECT_EQ(scheduled.message, "已安排每天 03:30 自动更新 123456789");
  const fs::path units = user_unit_folder();
  EXPECT_EQ(units, testing::scratch_home() / ".config/systemd/user");
  EXPECT_EQ(read(units / service_unit_name("123456789")), service_unit_text(update));
  EXPECT_EQ(read(units / timer_unit_name("123456789")), timer_unit_text(update));
  // The exact text fixes the order too: the manager is probed first, then reloaded so that it
  // knows the new files, and the timer is enabled last.
  EXPECT_EQ(systemctl.calls(),
            "--user --no-pager show-environment\n"
            "--user --no-pager daemon-reload\n"
            "--user --no-pager enable --now loomhaven-update-123456789.timer\n");

  // The listing finds the units written above. Its next_run is the fixed line the script prints
  // for NextElapseUSecRealtime, not a time worked out from 03:30.
  const std::vector<ScheduledUpdate> listed = scheduled_updates();
  ASSERT_EQ(listed.size(), 1U);
  EXPECT_EQ(listed[0].uin, "123456789");
  EXPECT_EQ(listed[0].time, "03:30");
  EXPECT_EQ(listed[0].next_run, "Fri 2026-12-18 03:30:00 UTC");

  const ScheduleOutcome removed = unschedule_update("123456789");
  EXPECT_TRUE(removed.ok);
  EXPECT_FALSE(fs::exists(units / timer_unit_name("123456789")));
  EXPECT_FALSE(fs::exists(units / service_unit_name("123456789")));
  // Searched for, not compared whole, because the log already holds the calls made by scheduling
  // and listing.
  EXPECT_NE(systemctl.calls().find("disable --now loomhaven-update-123456789.timer\n"),
            std::string::npos);
  EXPECT_TRUE(scheduled_updates().empty());
}

TEST(UserTimer, WithoutAUserSystemdNothingIsWritten) {
  const StandInSystemctl systemctl(/*user_manager_runs=*/false);
  DailyUpdate update = daily_update();
  // An account no other test here schedules, so a unit file found below could come from this call
  // alone.
  update.uin = "222222222";
  const ScheduleOutcome outcome = schedule_daily_update(update);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, no_user_systemd_text);
  EXPECT_FALSE(fs::exists(user_unit_folder() / timer_unit_name("222222222")));
  // The failed probe is the sole call: no reload or enable follows it.
  EXPECT_EQ(systemctl.calls(), "--user --no-pager show-environment\n");
}

TEST(UserTimer, DailyTimesAndPathsThatCannotStandInAUnitAreRefused) {
  // In turn: hour past 23, one-digit hour, minute past 59, no colon, trailing space, nothing at
  // all. The two accepted times below are the ends of the range.
  for (const char* bad : {"24:00", "3:00", "03:60", "0300", "03:00 ", ""}) {
    EXPECT_EQ(parse_daily_time(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(parse_daily_time("00:00"), (std::pair{0, 0}));
  EXPECT_EQ(parse_daily_time("23:59"), (std::pair{23, 59}));

  const StandInSystemctl systemctl(/*user_manager_runs=*/true);
  DailyUpdate update = daily_update();
  // A line break would end the ExecStart line, and the rest would be read as a directive of its
  // own.
  update.base_folder = "/tmp/line\nExecStartPre=/bin/sh";
  EXPECT_FALSE(schedule_daily_update(update).ok);
  update = daily_update();
  update.program = "loomhaven-cli";  // not absolute
  EXPECT_FALSE(schedule_daily_update(update).ok);
  EXPECT_EQ(systemctl.calls(), "") << "refused before systemctl is asked";
}

}  // namespace
}  // namespace loomhaven::desktop
