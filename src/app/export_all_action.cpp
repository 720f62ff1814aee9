#include "app/export_all_action.h"

#include <string>

#include "account/export_all.h"
#include "site/archive_site.h"

namespace loomhaven {

ExportAllAction::ExportAllAction(const AppServices& services, StatusSink& status,
                                 BackgroundWork& work, std::mutex& export_order, QObject* parent)
    : QObject(parent),
      services_(services),
      status_(status),
      work_(work),
      export_order_(export_order) {}

void ExportAllAction::start(std::shared_ptr<LoginScope> scope) {
  if (running_ || !scope) return;
  set_running(true);
  // What the press asked for: a logout before or while it runs empties the session.
  auto lists = std::make_shared<const StateSnapshot>(scope->state->snapshot());
  const bool started = work_.run_then(
      this,
      [this, scope, lists] {
        const std::lock_guard order(export_order_);
        HttpClient& http = scope->http(services_.http);
        const ExportServices services{http, services_.endpoints, status_, &scope->cancel};
        const site::SiteSources sources = scope->archive
                                              ? site::session_sources(*scope->archive, &http)
                                              : site::SiteSources{&http, {}};
        const ExportAllResult result =
            export_all(*lists, services, sources, [this](const ExportAllStep& s) {
              status_.log("全部导出中（" + std::to_string(s.number) + "/" +
                          std::to_string(s.total) + "）：" + s.label);
            });
        report_export_all(result, status_);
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
