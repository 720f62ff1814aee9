// The window's root, handed to QML by main when it loads the window: the title, the
// announcement and the archives of the start page, the navigation and its routes, the
// page in the content area, the user box, the status line, the export of everything and
// logout. The logins, the archives, the pages' making and the work off the UI thread are
// objects of their own that it owns. Every handler runs on the UI thread and catches its
// own failures.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "app/announcement_model.h"
#include "app/app_services.h"
#include "app/archive_shelf.h"
#include "app/background_work.h"
#include "app/desktop_notices.h"
#include "app/export_all_action.h"
#include "app/login_controller.h"
#include "app/navigation_model.h"
#include "app/page_factory.h"
#include "app/page_host.h"
#include "app/status_line.h"
#include "app/user_info.h"

namespace loomhaven {

class AppController : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_UNCREATABLE("The window's root is made by main and handed to the window")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(loomhaven::AnnouncementModel* announcement READ announcement CONSTANT)
  Q_PROPERTY(loomhaven::NavigationModel* navigation READ navigation CONSTANT)
  Q_PROPERTY(loomhaven::StatusLine* statusLine READ statusLine CONSTANT)
  Q_PROPERTY(loomhaven::UserInfo* userInfo READ userInfo CONSTANT)
  Q_PROPERTY(loomhaven::PageHost* pages READ pages CONSTANT)
  Q_PROPERTY(loomhaven::ArchiveListModel* archives READ archives CONSTANT)
  Q_PROPERTY(loomhaven::ExportAllAction* exportAll READ exportAll CONSTANT)
  Q_PROPERTY(bool logoutDialogOpen READ logoutDialogOpen NOTIFY logoutDialogOpenChanged)

 public:
  explicit AppController(AppServices services, QObject* parent = nullptr);
  ~AppController() override;

  QString title() const;
  AnnouncementModel* announcement() const { return announcement_; }
  NavigationModel* navigation() const { return navigation_; }
  StatusLine* statusLine() const { return status_line_; }
  UserInfo* userInfo() const { return user_info_; }
  PageHost* pages() const { return pages_; }
  ArchiveListModel* archives() const { return shelf_->model(); }
  ExportAllAction* exportAll() const { return export_all_; }
  // The page shown; nothing while the start page is.
  QObject* page() const { return pages_->current(); }
  bool logoutDialogOpen() const { return logout_dialog_open_; }

  // Starts fetching the announcement off the UI thread.
  void load_announcement();
  // Starts reading the archives under the base folder off the UI thread.
  void load_archives();
  // Reports "开始运行..." once the window stands.
  void started();
  // A navigation button's press: the route the navigation model gave the button. An empty
  // route, or one locked now, does nothing.
  Q_INVOKABLE void changeRoute(const loomhaven::NavigationRoute& route);
  // The logout dialog's answer: true for "Yes", which logs out.
  Q_INVOKABLE void handleClose(bool confirmed);
  Q_INVOKABLE void openAuthorPage();
  // "全部导出": once lists exist; a press while it runs does nothing.
  Q_INVOKABLE void exportEverything();
  // A link tapped in the announcement.
  Q_INVOKABLE void openLink(const QString& link);
  // The window became the active one, or stopped being it: a harvest or export that ends
  // meanwhile is told on the desktop only while it is not.
  Q_INVOKABLE void setWindowActive(bool active);
  void logout();
  // Ends every login's work and waits for its threads. Called when the window closes.
  void shutdown();
  // Whether work started off the UI thread is still running (the pictures saved after a
  // harvest, a quote on its way): for tests that wait for the window to settle.
  bool background_busy() const;

  StatusSink& status() { return *status_sink_; }
  std::shared_ptr<LoginScope> scope() const { return login_->scope(); }
  // Background threads still at work: pollers, polls, QR fetches, quotes, harvests.
  std::size_t running_threads() const;

 signals:
  void logoutDialogOpenChanged();

 private:
  // The login page, or the summary when a login exists.
  void show_get_content_page();
  // A harvest with results has ended: the navigation unlocks, and the summary takes the
  // place of the harvest's page or of a summary opened during the harvest.
  void show_results(const QObject* harvest_page);
  // The live login expired during its harvest: it ends, and a QR login page says why.
  void show_expired_login();
  // "更新" on a start page card: that account's harvest with its kept login.
  void update_account(const std::string& uin);
  void set_logout_dialog_open(bool open);
  // An archive was opened from the start page: its lists replace the session's.
  void show_archive(const ArchiveShelf::Opened& opened);

  AppServices services_;
  StatusLine* status_line_;
  std::unique_ptr<QueuedStatusSink> status_sink_;
  NavigationModel* navigation_;
  UserInfo* user_info_;
  PageHost* pages_;
  AnnouncementModel* announcement_;
  // Its threads are joined, and its pending calls dropped, before the objects below go.
  std::unique_ptr<BackgroundWork> work_;
  std::unique_ptr<DesktopNotices> notices_;
  std::unique_ptr<LoginController> login_;
  std::unique_ptr<ListExports> exports_;
  std::unique_ptr<PageFactory> factory_;
  std::unique_ptr<ArchiveShelf> shelf_;
  ExportAllAction* export_all_;
  bool logout_dialog_open_ = false;
  bool shut_down_ = false;
};

}  // namespace loomhaven
