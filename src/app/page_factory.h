// Builds the pages the navigation shows, over the current login's lists as they are at the
// press: the summary (its quote and its memories arrive later) with its chart of posts per
// year, whose years open their review, a list
// page and the picture wall, each of the last two with its search bar. Searches run off the
// UI thread; the exports and picture saves the pages offer go to ListExports.
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/background_work.h"
#include "app/list_exports.h"
#include "app/login_scope.h"
#include "model/export_format.h"
#include "model/result_lists.h"
#include "sources/source_page.h"
#include "views/search_filter_model.h"

namespace loomhaven {

class HeldListSearch;
class ImageActions;
class OwnerListPageModel;
class ListSearch;
class PaginatedContainer;
class PictureWallModel;
class SummaryModel;
struct Memories;

class PageFactory {
 public:
  PageFactory(const AppServices& services, StatusSink& status, BackgroundWork& work,
              ListExports& exports)
      : services_(services), status_(status), work_(work), exports_(exports) {}

  // Each page is made without parent: the content area takes it over.
  SummaryModel* make_summary(const std::shared_ptr<LoginScope>& scope);
  PaginatedContainer* make_list(const ResultList& list, const std::shared_ptr<LoginScope>& scope);
  PictureWallModel* make_pictures(const std::shared_ptr<LoginScope>& scope);
  // "全部说说" or "留言板" from the archive of the scope: an empty list when there is none.
  OwnerListPageModel* make_owner_list(const sources::ListSource& source,
                                      const std::shared_ptr<LoginScope>& scope);

 private:
  // 那年今日 and the year pages of the summary, once its items are gathered.
  void add_memories(SummaryModel& summary, const std::shared_ptr<const Memories>& gathered,
                    const std::shared_ptr<LoginScope>& scope);
  // The texts of an owner's list readied for its searches, and the page's person filter
  // given the list's people, off the UI thread.
  void ready_owner_search(OwnerListPageModel& page, std::shared_ptr<HeldListSearch> search,
                          const std::shared_ptr<LoginScope>& scope);
  // How complete the owner's lists are, read off the UI thread.
  void show_completeness(SummaryModel& summary, const std::shared_ptr<LoginScope>& scope);
  // "保存为图片": the PNG written off the UI thread, and its file named on the status line.
  void save_review_image(const QImage& image, const std::string& owner, const std::string& folder,
                         int year, const std::shared_ptr<LoginScope>& scope);
  void connect_image_actions(ImageActions& actions, const std::shared_ptr<LoginScope>& scope);
  // Gives `page` its search bar, whose person filter offers `people` (page_search.h).
  template <class Page, class Find, class Show>
  void attach_search(Page& page, std::vector<SearchFilterModel::Person> people, bool text_only,
                     Find find, Show show, const std::shared_ptr<LoginScope>& scope);
  // Readies `search` off the UI thread, so that the first search answers at once.
  void warm_up(std::shared_ptr<ListSearch> search, const std::shared_ptr<LoginScope>& scope);
  const AppServices& services_;
  StatusSink& status_;
  BackgroundWork& work_;
  ListExports& exports_;
};

}  // namespace loomhaven
