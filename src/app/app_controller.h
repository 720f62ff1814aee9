// The window's logic behind Main.qml: the navigation and its route table, the page in the
// content area, the user box, the status line, logout, and the threads of each login.
// Every handler runs on the UI thread and catches its own failures.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <mutex>

#include "app/app_services.h"
#include "app/login_scope.h"
#include "app/navigation_model.h"
#include "app/navigation_table.h"
#include "app/status_line.h"
#include "app/user_info.h"
#include "app/worker_threads.h"
#include "export/export_format.h"
#include "service/service_context.h"

class QQmlEngine;
class QJSEngine;

namespace loomhaven {

class ImageActions;
class LoginPageLink;
class LoginPageModel;
class PaginatedContainer;

class AppController : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString announcement READ announcement CONSTANT)
  Q_PROPERTY(loomhaven::NavigationModel* navigation READ navigation CONSTANT)
  Q_PROPERTY(loomhaven::StatusLine* statusLine READ statusLine CONSTANT)
  Q_PROPERTY(loomhaven::UserInfo* userInfo READ userInfo CONSTANT)
  Q_PROPERTY(QObject* page READ page NOTIFY pageChanged)
  Q_PROPERTY(QString pageKind READ pageKind NOTIFY pageChanged)
  Q_PROPERTY(bool logoutDialogOpen READ logoutDialogOpen NOTIFY logoutDialogOpenChanged)

 public:
  AppController(AppServices services, QString announcement, QObject* parent = nullptr);
  ~AppController() override;

  // The one instance QML sees; main (or a test) makes it and registers it before loading.
  static void set_instance(AppController* instance);
  static AppController* create(QQmlEngine* qml, QJSEngine* js);

  QString title() const;
  QString announcement() const { return announcement_; }
  NavigationModel* navigation() const { return navigation_; }
  StatusLine* statusLine() const { return status_line_; }
  UserInfo* userInfo() const { return user_info_; }
  QObject* page() const { return page_; }
  QString pageKind() const { return page_kind_; }
  bool logoutDialogOpen() const { return logout_dialog_open_; }

  // Reports "开始运行..." once the window stands.
  void started();
  Q_INVOKABLE void changeRoute(const QString& tag);
  // A press of "Yes" or "No" in the logout dialog.
  Q_INVOKABLE void handleClose(const QString& buttonText);
  Q_INVOKABLE void openAuthorPage();
  // A link tapped in the announcement.
  Q_INVOKABLE void openLink(const QString& link);
  void logout();
  // Ends every login's work and waits for its threads. Called when the window closes.
  void shutdown();

  StatusSink& status() { return *status_sink_; }
  // Background threads still at work: pollers, polls, QR fetches, quotes, harvests.
  std::size_t running_threads() const;
  std::shared_ptr<LoginScope> scope() const { return scope_; }

 signals:
  void pageChanged();
  void logoutDialogOpenChanged();

 private:
  struct BuiltPage {
    QObject* model;
    QString kind;
    std::shared_ptr<Cancellation> poller_stop;
  };

  BuiltPage create_get_content_page();
  BuiltPage make_login_page();
  BuiltPage make_summary_page();
  // List pages and the picture wall, with their exports and picture saves run off the
  // UI thread (view_pages.cpp).
  BuiltPage make_list_page(const Route& route);
  BuiltPage make_pictures_page();
  void connect_image_actions(ImageActions& actions);
  void start_export(PaginatedContainer& view, ExportFormat format);
  void set_page(BuiltPage built);

  void start_poller(std::shared_ptr<LoginScope> scope, std::shared_ptr<LoginPageLink> link,
                    std::shared_ptr<Cancellation> stop);
  void refresh_qr_code(std::shared_ptr<LoginScope> scope, std::shared_ptr<LoginPageLink> link);
  void update_status(std::shared_ptr<LoginScope> scope, std::shared_ptr<LoginPageLink> link);
  // Called by the poll that completed the login: the scope's harvest worker runs the
  // after-login sequence and the harvest.
  void start_harvest(const std::shared_ptr<LoginScope>& scope, std::shared_ptr<LoginPageLink> link);
  // Lets go of an ended login whose harvest has returned.
  void retire(const LoginScope* scope);
  void show_summary_after_harvest(LoginPageModel* harvest_page);

  ServiceContext context(LoginScope& scope, const Cancellation& cancel);
  // Runs `work` on a worker thread; a failure it lets through is reported unless its login
  // has ended meanwhile. False when no thread could be started (that is reported too).
  bool run_in_background(std::shared_ptr<const LoginScope> scope, std::function<void()> work);
  void set_logout_dialog_open(bool open);

  AppServices services_;
  QString announcement_;
  NavigationModel* navigation_;
  StatusLine* status_line_;
  UserInfo* user_info_;
  std::unique_ptr<QueuedStatusSink> status_sink_;
  std::shared_ptr<LoginScope> scope_;
  // Logged out, with a harvest that has not returned yet.
  std::vector<std::shared_ptr<LoginScope>> ended_scopes_;
  QPointer<QObject> page_;
  QString page_kind_;
  std::shared_ptr<Cancellation> page_stop_;
  bool logout_dialog_open_ = false;
  bool shutting_down_ = false;
  // Exports run one after another, whichever page started them.
  std::mutex export_order_;
  // Last member: destroyed first, after shutdown() has joined every thread.
  WorkerThreads threads_;
};

}  // namespace loomhaven
