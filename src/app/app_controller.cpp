#include "app/app_controller.h"

#include <QUrl>
#include <exception>

#include "app/announcement.h"
#include "app/navigation_table.h"
#include "views/login_page_model.h"
#include "views/qt_text.h"
#include "views/summary_model.h"

namespace loomhaven {

// Members are built in the order the header declares them, so each takes objects that already
// stand, and the initialisers read services_, filled by the move, not the emptied parameter. The
// raw pointers are children of this object and are deleted by the QObject base, after the
// unique_ptr members have gone.
AppController::AppController(AppServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      status_line_(new StatusLine(this)),
      status_sink_(std::make_unique<QueuedStatusSink>(*status_line_, services_.clock,
                                                      services_.log_file, services_.failures)),
      navigation_(new NavigationModel(this)),
      user_info_(new UserInfo(QString::fromStdString(services_.endpoints.logo), this)),
      pages_(new PageHost(this)),
      announcement_(new AnnouncementModel(this)),
      work_(std::make_unique<BackgroundWork>(*status_sink_)),
      notices_(std::make_unique<DesktopNotices>(services_.notifier, services_.launcher)),
      login_(std::make_unique<LoginController>(services_, *status_sink_, *user_info_, *work_,
                                               *notices_)),
      exports_(std::make_unique<ListExports>(services_, *status_sink_, *status_line_, *work_)),
      factory_(std::make_unique<PageFactory>(services_, *status_sink_, *work_, *exports_)),
      shelf_(std::make_unique<ArchiveShelf>(services_, *status_sink_, *work_, this)),
      export_all_(new ExportAllAction(*status_sink_, *work_, *exports_, *notices_, this)) {
  login_->on_results = [this](LoginPageModel* page) { show_results(page); };
  login_->on_login_expired = [this] { show_expired_login(); };
  shelf_->on_update = [this](const std::string& uin) { update_account(uin); };
  shelf_->on_opened = [this](const ArchiveShelf::Opened& opened) { show_archive(opened); };
}

AppController::~AppController() {
  shutdown();
  // Calls still queued for the UI thread go with it, before anything they name.
  work_.reset();
}

QString AppController::title() const {
  return QStringLiteral("Loomhaven v%1 Powered by Pellwick").arg(to_qstring(build::version));
}

void AppController::load_announcement() {
  announcement_->load(*work_, services_.http, services_.endpoints);
}

void AppController::load_archives() { shelf_->refresh(); }

void AppController::started() { status_sink_->log("开始运行...", status::success); }

void AppController::changeRoute(const NavigationRoute& requested) {
  try {
    const Route* route = requested.route();
    if (!route || !navigation_->isEnabled(requested)) return;
    switch (route->kind) {
      case RouteKind::logout:
        set_logout_dialog_open(true);
        return;
      case RouteKind::get_content:
        show_get_content_page();
        return;
      case RouteKind::list:
        pages_->show(factory_->make_list(*route->list, login_->scope()));
        return;
      case RouteKind::pictures:
        pages_->show(factory_->make_pictures(login_->scope()));
        return;
      case RouteKind::owner_list:
        pages_->show(factory_->make_owner_list(*route->source, login_->scope()));
        return;
      case RouteKind::author_page:
        return;  // a text button: it opens the author's page, it builds no page
    }
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

bool AppController::background_busy() const { return work_->running() > 0; }

void AppController::setWindowActive(bool active) { notices_->set_window_active(active); }

void AppController::handleClose(bool confirmed) {
  set_logout_dialog_open(false);
  if (confirmed) logout();
}

void AppController::openAuthorPage() {
  openLink(QString::fromStdString(services_.endpoints.author_page));
}

void AppController::openLink(const QString& link) {
  try {
    // An address that is_web_link refuses opens nothing and reports nothing. StrictMode keeps QUrl
    // from repairing a malformed one.
    if (!is_web_link(link.toStdString())) return;
    if (services_.open_url) services_.open_url(QUrl(link, QUrl::StrictMode));
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::exportEverything() {
  if (navigation_->locked()) return;
  export_all_->start(login_->scope());
}

void AppController::logout() {
  try {
    // Leaving an archive goes back to the start page. Its archives are read again either
    // way: a harvest may have changed what they hold.
    const bool leaving_archive = login_->browsing_archive();
    // browsing_archive is asked before this call, so that it describes the session being left.
    login_->end_login();
    if (leaving_archive) {
      pages_->show_start();
    } else {
      show_get_content_page();
    }
    shelf_->refresh();
    navigation_->lock();
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::shutdown() {
  // The destructor calls this as well as the window's close, so a second call must do nothing.
  if (shut_down_) return;
  shut_down_ = true;
  // Work is told to end before anyone waits for it; the joins below would otherwise last as long
  // as a poll or harvest still running.
  login_->end_all();
  pages_->stop_poller();
  work_->stop();
  login_->join_harvests();
}

std::size_t AppController::running_threads() const {
  // Brief tasks still queued in the pool are counted too, so the sum can exceed the threads really
  // running.
  return work_->running() + login_->running_harvests();
}

void AppController::show_get_content_page() {
  if (login_->logged_in()) {
    pages_->show(factory_->make_summary(login_->scope()));
    return;
  }
  const LoginController::LoginPage page = login_->make_login_page();
  // poller_stop goes to PageHost with the model, and shutdown later stops the poller through that
  // same object.
  pages_->show(page.model, page.poller_stop);
}

void AppController::update_account(const std::string& uin) {
  try {
    navigation_->lock();
    const LoginController::LoginPage page = login_->make_update_page(uin);
    pages_->show(page.model, page.poller_stop);
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::show_expired_login() {
  try {
    login_->end_login();
    navigation_->lock();
    const LoginController::LoginPage page =
        login_->make_login_page(QStringLiteral("登录已过期，请重新扫码登录"));
    pages_->show(page.model, page.poller_stop);
    shelf_->refresh();
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::show_results(const QObject* harvest_page) {
  navigation_->unlock();
  exports_->save_post_pictures(login_->scope());
  const QObject* shown = pages_->current();
  const bool own_page = harvest_page != nullptr && shown == harvest_page;
  if (own_page || qobject_cast<const SummaryModel*>(shown) != nullptr) {
    pages_->show(factory_->make_summary(login_->scope()));
  }
}

void AppController::show_archive(const ArchiveShelf::Opened& opened) {
  try {
    // The archive becomes the session first, because the summary below is built from
    // login_->scope().
    login_->open_archive(opened.archive, opened.lists);
    // An archive without a stored avatar leaves the user box's picture as it was.
    if (!opened.avatar.isEmpty()) user_info_->set_avatar(opened.avatar);
    if (!opened.name.isEmpty()) user_info_->set_name(opened.name);
    navigation_->unlock();
    pages_->show(factory_->make_summary(login_->scope()));
    status_sink_->log("已打开存档：" + opened.archive->folder().string(), status::success);
    // The searches' texts are readied while the summary is looked at.
    work_->run([archive = opened.archive] { archive->warm_up(); }, &login_->scope()->cancel);
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::set_logout_dialog_open(bool open) {
  if (open == logout_dialog_open_) return;
  logout_dialog_open_ = open;
  emit logoutDialogOpenChanged();
}

}  // namespace loomhaven
