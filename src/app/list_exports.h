// The exports and picture saves the pages offer, off the UI thread, in the turns every
// export of the window takes: files are written one after another, whichever list page or
// "全部导出" started them, and the pictures of HTML pages are fetched in a queue of their own
// (so that a slow picture never holds up another export), counted on the status line.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/app_services.h"
#include "app/background_work.h"
#include "app/login_scope.h"
#include "export/export_list.h"
#include "model/export_format.h"

namespace loomhaven {

class OwnerListPageModel;
class PaginatedContainer;
class StatusLine;

class ListExports {
 public:
  // `line` shows how far an HTML export's pictures are; it lives as long as `work`.
  ListExports(const AppServices& services, StatusSink& status, StatusLine& line,
              BackgroundWork& work)
      : services_(services), status_(status), line_(line), work_(work) {}

  // Runs one export of the page's records, reports it, and gives the page its menu back
  // while the page lives.
  void start(PaginatedContainer& page, ExportFormat format,
             const std::shared_ptr<LoginScope>& scope);
  // The same for a page of the owner's lists, whose records are read from `archive` off
  // the UI thread; a post's pictures are saved first, as the export of everything does.
  void start(OwnerListPageModel& page, ExportFormat format,
             const std::shared_ptr<LoginScope>& scope, std::shared_ptr<ArchiveAccess> archive);
  // After a harvest: every picture of the owner's posts that the account's folder does not
  // hold yet, saved at its largest size in the picture turn, its progress on the status
  // line; the pages of 全部说说 and the picture wall then show the files.
  void save_post_pictures(const std::shared_ptr<LoginScope>& scope);
  // "保存图片": the picture at `url` as `name` in the login's folder.
  void save_picture(const std::string& url, const std::string& name,
                    const std::shared_ptr<LoginScope>& scope);
  // What an export for `scope` runs with: the login's client, its cancellation and the
  // window's turns. Used on the export's own thread.
  ExportServices services_for(LoginScope& scope);
  // The same, each saved picture reported to `status`.
  ExportServices services_for(LoginScope& scope, StatusSink& status);

 private:
  // Reports a picture count a second at most, from the export's thread.
  PictureProgressListener progress_shown(const std::string& title);
  // From any thread; an empty text takes the count away.
  void show_progress(const std::string& text);

  const AppServices& services_;
  StatusSink& status_;
  StatusLine& line_;
  BackgroundWork& work_;
  std::mutex write_turn_;
  std::mutex picture_turn_;
};

}  // namespace loomhaven
