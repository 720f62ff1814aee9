// The list pages and the picture wall of the navigation, and the work they hand to the
// application: exports and picture saves, each run on a worker thread so that the window
// stays responsive, reporting through the status line as the core does.
#include <QMetaObject>
#include <QPointer>

#include "app/app_controller.h"
#include "export/export_list.h"
#include "export/save_image.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"

namespace loomhaven {

namespace {

const QString list_kind = QStringLiteral("list");
const QString pictures_kind = QStringLiteral("pictures");

}  // namespace

AppController::BuiltPage AppController::make_list_page(const Route& route) {
  const ResultList& list = *route.list;
  auto records =
      std::make_shared<const std::vector<ExportRecord>>(list.records(scope_->state->snapshot()));
  auto* view = new PaginatedContainer(list, std::move(records), *status_sink_,
                                      services_.endpoints.placeholder_avatar, this);
  connect_image_actions(*view->imageActions());
  view->on_export = [this, view](ExportFormat format) { start_export(*view, format); };
  return BuiltPage{view, list_kind, nullptr};
}

AppController::BuiltPage AppController::make_pictures_page() {
  auto* wall = new PictureWallModel(scope_->state->snapshot().all_messages, this);
  connect_image_actions(*wall->imageActions());
  return BuiltPage{wall, pictures_kind, nullptr};
}

void AppController::connect_image_actions(ImageActions& actions) {
  actions.on_save = [this, scope = scope_](const std::string& url, const std::string& name) {
    run_in_background(scope, [this, scope, url, name] {
      save_image(services_.http, *status_sink_, url, scope->state->output_folder(), name,
                 &scope->cancel);
    });
  };
}

void AppController::start_export(PaginatedContainer& view, ExportFormat format) {
  const std::shared_ptr<LoginScope> scope = scope_;
  const PaginatedContainer::Records records = view.records();
  const ExportTarget target = export_target(*scope->state, view.title().toStdString());
  QPointer<PaginatedContainer> page(&view);
  const std::function<void()> finished = [this, page] {
    QMetaObject::invokeMethod(
        this,
        [page] {
          if (page) page->export_finished();
        },
        Qt::QueuedConnection);
  };
  const bool started = run_in_background(scope, [this, scope, records, target, format, finished] {
    // The menu comes back whatever happens to the export.
    struct Finish {
      const std::function<void()>& done;
      ~Finish() { done(); }
    } finish{finished};
    const std::lock_guard order(export_order_);
    const ExportServices services{services_.http, services_.endpoints, *status_sink_,
                                  &scope->cancel};
    report_export(export_list(format, *records, target, services), *status_sink_);
  });
  if (!started) view.export_finished();
}

}  // namespace loomhaven
