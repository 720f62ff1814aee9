#include "app/page_factory.h"

#include <chrono>
#include <exception>

#include "app/status_line.h"
#include "export/export_list.h"
#include "export/html_export.h"
#include "export/picture_progress.h"
#include "export/save_image.h"
#include "harvest/summary_values.h"
#include "service/quote.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/summary_model.h"

namespace loomhaven {

SummaryModel* PageFactory::make_summary(const std::shared_ptr<LoginScope>& scope) {
  auto* model = new SummaryModel(summarise(scope->state->snapshot(), services_.endpoints));
  work_.run_then(
      model,
      [this, scope] { return get_hitokoto(services_.http, services_.endpoints, &scope->cancel); },
      [](SummaryModel& summary, const Quote& quote) { summary.set_quote(quote); }, &scope->cancel);
  return model;
}

PaginatedContainer* PageFactory::make_list(const ResultList& list,
                                           const std::shared_ptr<LoginScope>& scope) {
  auto records =
      std::make_shared<const std::vector<ExportRecord>>(list.records(scope->state->snapshot()));
  auto* view = new PaginatedContainer(list, std::move(records), status_,
                                      services_.endpoints.placeholder_avatar);
  connect_image_actions(*view->imageActions(), scope);
  view->on_export = [this, view, scope](ExportFormat format) {
    start_export(*view, format, scope);
  };
  return view;
}

PictureWallModel* PageFactory::make_pictures(const std::shared_ptr<LoginScope>& scope) {
  auto* wall = new PictureWallModel(scope->state->snapshot().all_messages);
  connect_image_actions(*wall->imageActions(), scope);
  return wall;
}

void PageFactory::connect_image_actions(ImageActions& actions,
                                        const std::shared_ptr<LoginScope>& scope) {
  actions.on_save = [this, scope](const std::string& url, const std::string& name) {
    work_.run(
        [this, scope, url, name] {
          save_image(services_.http, status_, url, scope->state->output_folder(), name,
                     &scope->cancel);
        },
        &scope->cancel);
  };
}

void PageFactory::start_export(PaginatedContainer& page, ExportFormat format,
                               const std::shared_ptr<LoginScope>& scope) {
  const PaginatedContainer::Records records = page.records();
  const ExportTarget target = export_target(*scope->state, page.title().toStdString());
  const bool started = work_.run_then(
      &page,
      [this, scope, records, target, format] {
        ExportResult result;
        if (format == ExportFormat::html) {
          result = export_html_in_turn(*records, target, scope->cancel);
        } else {
          const std::lock_guard order(export_order_);
          const ExportServices services{services_.http, services_.endpoints, status_,
                                        &scope->cancel};
          result = export_list(format, *records, target, services);
        }
        report_export(result, status_);
        return result;
      },
      [](PaginatedContainer& done, const ExportResult&) { done.export_finished(); },
      &scope->cancel);
  if (!started) page.export_finished();
}

ExportResult PageFactory::export_html_in_turn(const std::vector<ExportRecord>& records,
                                              const ExportTarget& target,
                                              const Cancellation& cancel) {
  std::size_t missing = 0;
  {
    const std::lock_guard pictures(picture_order_);
    const auto began = std::chrono::steady_clock::now();
    // A report a second at most: a large account has thousands of pictures.
    ProgressGate gate(std::chrono::seconds(1));
    const PictureProgressListener progress = [&](const PictureProgress& p) {
      const auto now = std::chrono::steady_clock::now();
      if (!gate.pass(p, now)) return;
      const auto spent = std::chrono::duration_cast<std::chrono::seconds>(now - began);
      show_progress(picture_progress_text(target.title, p, spent));
    };
    try {
      missing = save_missing_pictures(records, target, services_.http, status_, &cancel, progress);
    } catch (const std::exception& e) {
      show_progress({});
      return failed_export(ExportFormat::html, e.what());
    }
    show_progress({});
  }
  const std::lock_guard order(export_order_);
  return write_html_export(records, target, services_.endpoints, missing);
}

void PageFactory::show_progress(const std::string& text) {
  work_.post([line = &line_, text = QString::fromStdString(text)] { line->show_progress(text); });
}

}  // namespace loomhaven
