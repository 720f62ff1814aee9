#include "cli/desktop_commands.h"

#include "cli/archive_folders.h"
#include "cli/exit_codes.h"
#include "desktop/kept_login_marker.h"
#include "desktop/user_timer.h"
#include "model/printable_text.h"

namespace loomhaven::cli {

int run_forget(const Options& options, Environment& env) {
  const std::string& uin = *options.account;
  const std::filesystem::path folder = base_folder(options, env.platform) / uin;
  if (env.kept_logins == nullptr || !env.kept_logins->state().available) {
    env.err.line("系统钥匙串不可用，没有可忘记的登录");
    // Without a keyring the call is still made for the account's folder, but the run counts as
    // failed because no keyring entry could be reached.
    desktop::forget_login(nullptr, uin, folder);
    return exit_code::failure;
  }
  desktop::forget_login(env.kept_logins, uin, folder);
  write_printable(env.out, "已忘记 " + uin + " 保存的登录\n");
  return exit_code::success;
}

int run_schedule(const Options& options, Environment& env) {
  // Listing comes first because it needs no account; finding no schedules is still a success.
  if (options.schedule_list) {
    const std::vector<desktop::ScheduledUpdate> updates = desktop::scheduled_updates(env.systemctl);
    if (updates.empty()) {
      write_printable(env.out, "没有安排自动更新\n");
      return exit_code::success;
    }
    std::string text;
    for (const desktop::ScheduledUpdate& u : updates) {
      text += u.uin + "  每天 " + u.time +
              "  下次运行: " + (u.next_run.empty() ? std::string{"未知"} : u.next_run) + "\n";
    }
    write_printable(env.out, text);
    return exit_code::success;
  }
  desktop::ScheduleOutcome outcome;
  if (options.schedule_off) {
    outcome = desktop::unschedule_update(*options.account, env.systemctl);
  } else {
    desktop::DailyUpdate update;
    update.uin = *options.account;
    update.hour = options.daily->first;
    update.minute = options.daily->second;
    update.program = env.program;
    // A relative folder would depend on where the scheduled run starts. With /home/u as working
    // folder, "backup" is stored as /home/u/backup, without the account's own folder.
    update.base_folder = std::filesystem::absolute(base_folder(options, env.platform));
    update.formats = options.formats_text.value_or(std::string{});
    outcome = desktop::schedule_daily_update(update, env.systemctl);
  }
  if (!outcome.ok) {
    env.err.line(outcome.message);
    return exit_code::failure;
  }
  write_printable(env.out, outcome.message + "\n");
  return exit_code::success;
}

}  // namespace loomhaven::cli
