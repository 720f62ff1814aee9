#include "app/archive_shelf.h"

#include <exception>
#include <map>
#include <tuple>
#include <vector>

#include "archive/archive_listing.h"
#include "desktop/kept_login_marker.h"
#include "desktop/user_timer.h"
#include "files/platform.h"
#include "views/archive_rows.h"

namespace loomhaven {

namespace {

// What opening gives back to the UI thread: the archive, or why it cannot be opened.
struct Opening {
  ArchiveShelf::Opened opened;
  // Non-empty means failure, and opened.archive is then null, since it is filled after the steps
  // that can throw.
  std::string error;
};

}  // namespace

ArchiveShelf::ArchiveShelf(const AppServices& services, StatusSink& status, BackgroundWork& work,
                           QObject* model_parent)
    : services_(services),
      status_(status),
      work_(work),
      model_(new ArchiveListModel(model_parent)) {
  model_->on_open = [this](const std::string& file) { open(file); };
  model_->on_update = [this](const ArchiveRow& row) {
    if (on_update) on_update(row.uin.toStdString());
  };
  model_->on_forget = [this](const ArchiveRow& row) { forget_login(row); };
  model_->on_daily_update = [this](const ArchiveRow& row, bool on, const QString& time) {
    set_daily_update(row, on, time);
  };
}

void ArchiveShelf::refresh() {
  // Each reading takes a number and drops its rows if a newer one has begun: with readings 1 and 2
  // under way, 1 finds reading_ at 2 and returns, leaving the loading flag set until 2 answers.
  const std::uint64_t reading = ++reading_;
  model_->set_loading(true);
  const std::filesystem::path base = base_folder_for(services_.platform());
  const bool started = work_.run_then(
      model_,
      [base, &endpoints = services_.endpoints, scheduling = !services_.exporter.empty()] {
        // Scheduled updates are asked for once, not per card.
        std::map<std::string, std::string> daily;
        if (scheduling) {
          for (const desktop::ScheduledUpdate& u : desktop::scheduled_times()) {
            daily[u.uin] = u.time;
          }
        }
        std::vector<ArchiveRow> rows;
        for (const auto& file : find_archives(base)) {
          ArchiveRow row = archive_row(read_listing(file, endpoints));
          row.kept_login = desktop::has_kept_login_marker(file.parent_path());
          // Matched by account number; a card with no schedule keeps its default daily_update.
          if (const auto at = daily.find(row.uin.toStdString()); at != daily.end()) {
            row.daily_update = QString::fromStdString(at->second);
          }
          rows.push_back(std::move(row));
        }
        return rows;
      },
      [this, reading](ArchiveListModel& model, const std::vector<ArchiveRow>& rows) {
        if (reading != reading_) return;
        model.set_rows(rows);
        model.set_loading(false);
      });
  if (!started) model_->set_loading(false);
}

void ArchiveShelf::forget_login(const ArchiveRow& row) {
  const std::string uin = row.uin.toStdString();
  const std::filesystem::path folder = std::filesystem::path(row.file.toStdString()).parent_path();
  work_.run_then(
      model_,
      [keyring = services_.kept_logins, uin, folder] {
        desktop::forget_login(keyring, uin, folder);
        // run_then hands a result to its callback, so the work has to return something; the value
        // is not read.
        return true;
      },
      [this, uin](ArchiveListModel&, bool) {
        status_.log("已忘记 " + uin + " 保存的登录", status::success);
        refresh();
      });
}

void ArchiveShelf::set_daily_update(const ArchiveRow& row, bool on, const QString& time) {
  const std::string uin = row.uin.toStdString();
  const std::optional<std::pair<int, int>> at = desktop::parse_daily_time(time.toStdString());
  // The time is needed just for switching on: switching off passes even with unreadable text,
  // since unschedule_update takes the uin alone.
  if (services_.exporter.empty() || (on && !at)) {
    status_.log(services_.exporter.empty() ? "找不到 loomhaven-cli，无法安排自动更新"
                                           : "自动更新的时间应为 HH:MM",
                status::error);
    refresh();
    return;
  }
  desktop::DailyUpdate update;
  update.uin = uin;
  if (at) std::tie(update.hour, update.minute) = *at;
  update.program = services_.exporter;
  // Made absolute because the scheduled run may start in another working directory.
  update.base_folder = std::filesystem::absolute(base_folder_for(services_.platform()));
  work_.run_then(
      model_,
      [update, on] {
        return on ? desktop::schedule_daily_update(update) : desktop::unschedule_update(update.uin);
      },
      [this](ArchiveListModel&, const desktop::ScheduleOutcome& outcome) {
        status_.log(outcome.message, outcome.ok ? status::success : status::error);
        refresh();
      });
}

void ArchiveShelf::open(const std::string& file) {
  if (model_->opening()) return;
  model_->set_opening(true);
  status_.log("正在打开存档：" + file);
  const bool started = work_.run_then(
      model_,
      [this, file] {
        Opening result;
        // Caught here, not left to BackgroundWork::run: that would report the failure but skip the
        // callback, and the opening flag would stay set and block later presses.
        try {
          auto archive = std::make_shared<ArchiveSession>(file, services_.endpoints);
          auto lists = std::make_shared<SessionState>();
          const std::optional<AccountInfo> account = archive->load_lists(*lists, status_);
          // Without an account both stay empty, and AppController::show_archive then leaves the
          // user box as it is.
          if (account) {
            result.opened.avatar = account_avatar(*account);
            result.opened.name = account_name(*account);
          }
          result.opened.archive = std::move(archive);
          result.opened.lists = std::move(lists);
        } catch (const std::exception& e) {
          result.error = e.what();
        }
        return result;
      },
      [this](ArchiveListModel& model, const Opening& result) {
        model.set_opening(false);
        if (!result.error.empty()) {
          status_.log("无法打开存档：" + result.error, status::error);
          // The card shows the reason from now on.
          refresh();
          return;
        }
        if (on_opened) on_opened(result.opened);
      });
  // No callback comes when the work was refused, so the flag is cleared here.
  if (!started) model_->set_opening(false);
}

}  // namespace loomhaven
