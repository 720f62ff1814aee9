#include "app/export_all_action.h"

#include <string>

#include "account/export_all.h"
#include "site/archive_site.h"

namespace loomhaven {

ExportAllAction::ExportAllAction(StatusSink& status, BackgroundWork& work, ListExports& exports,
                                 DesktopNotices& notices, QObject* parent)
    : QObject(parent), status_(status), work_(work), exports_(exports), notices_(notices) {}

void ExportAllAction::start(const std::shared_ptr<LoginScope>& scope) {
  if (running_ || !scope) return;
  set_running(true);
  // What the press asked for: a logout before or while it runs empties the session.
  auto lists = std::make_shared<const StateSnapshot>(scope->state->snapshot());
  const bool started = work_.run_then(
      this,
      [this, scope, lists] {
        const ExportServices services = exports_.services_for(*scope);
        const site::StoredAvatars avatars =
            scope->archive ? site::session_avatars(*scope->archive) : site::StoredAvatars{};
        const sources::SourceLists owner_lists = scope->owner_lists(lists->save_path);
        const ExportAllResult result =
            export_all(*lists, owner_lists, ExportAllPlan{}, services, avatars,
                       ExportAllFollowers{.step = [this](const ExportAllStep& s) {
                         status_.log("全部导出中（" + std::to_string(s.number) + "/" +
                                     std::to_string(s.total) + "）：" + s.label);
                       }});
        report_export_all(result, status_);
        notices_.export_ended(export_all_text(result));
        return result.files.size();
      },
      [](ExportAllAction& action, std::size_t) { action.set_running(false); }, &scope->cancel,
      WorkLength::lasting);
  if (!started) set_running(false);
}

void ExportAllAction::set_running(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged();
}

}  // namespace loomhaven
