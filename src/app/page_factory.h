// Builds the pages the navigation shows, over the current login's lists as they are at the
// press: the summary (its quote arrives later), a list page and the picture wall. The
// exports and picture saves those pages offer run off the UI thread.
#pragma once

#include <memory>
#include <mutex>

#include "app/app_services.h"
#include "app/background_work.h"
#include "app/login_scope.h"
#include "export/export_format.h"
#include "export/result_lists.h"

namespace loomhaven {

class ImageActions;
class PaginatedContainer;
class PictureWallModel;
class SummaryModel;

class PageFactory {
 public:
  PageFactory(const AppServices& services, StatusSink& status, BackgroundWork& work)
      : services_(services), status_(status), work_(work) {}

  // Each page is made without parent: the content area takes it over.
  SummaryModel* make_summary(const std::shared_ptr<LoginScope>& scope);
  PaginatedContainer* make_list(const ResultList& list, const std::shared_ptr<LoginScope>& scope);
  PictureWallModel* make_pictures(const std::shared_ptr<LoginScope>& scope);

 private:
  void connect_image_actions(ImageActions& actions, const std::shared_ptr<LoginScope>& scope);
  // Runs one export after any other still running, reports it, and gives the page its
  // menu back while the page lives.
  void start_export(PaginatedContainer& page, ExportFormat format,
                    const std::shared_ptr<LoginScope>& scope);

  const AppServices& services_;
  StatusSink& status_;
  BackgroundWork& work_;
  // Exports run one after another, whichever page started them.
  std::mutex export_order_;
};

}  // namespace loomhaven
