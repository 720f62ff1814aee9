#include "app/page_factory.h"

#include "export/export_list.h"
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
        const std::lock_guard order(export_order_);
        const ExportServices services{services_.http, services_.endpoints, status_, &scope->cancel};
        ExportResult result = export_list(format, *records, target, services);
        report_export(result, status_);
        return result;
      },
      [](PaginatedContainer& done, const ExportResult&) { done.export_finished(); },
      &scope->cancel);
  if (!started) page.export_finished();
}

}  // namespace loomhaven
