// Builds the pages the navigation shows, over the current login's lists as they are at the
// press: the summary (its quote arrives later) with its chart of posts per year, a list
// page and the picture wall, each of the last two with its search bar. The exports,
// searches and picture saves those pages offer run off the UI thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "app/app_services.h"
#include "app/background_work.h"
#include "app/login_scope.h"
#include "model/export_format.h"
#include "export/export_records.h"
#include "export/export_result.h"
#include "model/result_lists.h"

namespace loomhaven {

class ImageActions;
class ListSearch;
class PaginatedContainer;
class PictureWallModel;
class StatusLine;
class SummaryModel;

class PageFactory {
 public:
  // `line` shows how far an HTML export's pictures are; it lives as long as `work`.
  PageFactory(const AppServices& services, StatusSink& status, StatusLine& line,
              BackgroundWork& work)
      : services_(services), status_(status), line_(line), work_(work) {}

  // Each page is made without parent: the content area takes it over.
  SummaryModel* make_summary(const std::shared_ptr<LoginScope>& scope);
  PaginatedContainer* make_list(const ResultList& list, const std::shared_ptr<LoginScope>& scope);
  PictureWallModel* make_pictures(const std::shared_ptr<LoginScope>& scope);

  // Held by every export while it writes.
  std::mutex& export_order() { return export_order_; }

 private:
  void connect_image_actions(ImageActions& actions, const std::shared_ptr<LoginScope>& scope);
  // Gives `page` its search bar: a search runs off the UI thread, and only the newest
  // one's results are shown, through `show(page, results)`; clearing shows everything.
  // The person filter offers the people of `lists`, the page's own snapshot.
  template <class Page, class Find, class Show>
  void attach_search(Page& page, const StateSnapshot& lists, bool text_only, Find find, Show show,
                     const std::shared_ptr<LoginScope>& scope);
  // Readies `search` off the UI thread, so that the first search answers at once.
  void warm_up(std::shared_ptr<ListSearch> search, const std::shared_ptr<LoginScope>& scope);
  // Runs one export after any other still running, reports it, and gives the page its
  // menu back while the page lives.
  void start_export(PaginatedContainer& page, ExportFormat format,
                    const std::shared_ptr<LoginScope>& scope);
  // On the export's worker thread: the pictures in the download queue, counted on the
  // status line, then the page in the export queue.
  ExportResult export_html_in_turn(const std::vector<ListRecord>& records,
                                   const ExportTarget& target, HttpClient& http,
                                   const Cancellation& cancel);
  // From any thread; an empty text takes the count away.
  void show_progress(const std::string& text);

  const AppServices& services_;
  StatusSink& status_;
  StatusLine& line_;
  BackgroundWork& work_;
  // Exports run one after another, whichever page started them. Picture downloads have
  // a queue of their own, so that a slow picture never holds up the other exports.
  std::mutex export_order_;
  std::mutex picture_order_;
};

}  // namespace loomhaven
