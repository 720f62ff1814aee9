#include "app/app_controller.h"

#include <QJSEngine>
#include <QMetaObject>
#include <QQmlEngine>
#include <QUrl>
#include <exception>

#include "app/announcement.h"
#include "app/login_page_link.h"
#include "harvest/summary_values.h"
#include "service/quote.h"
#include "views/login_page_model.h"
#include "views/qt_text.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

AppController* the_instance = nullptr;

const QString login_kind = QStringLiteral("login");
const QString summary_kind = QStringLiteral("summary");

}  // namespace

AppController::AppController(AppServices services, QString announcement, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      announcement_(std::move(announcement)),
      navigation_(new NavigationModel(this)),
      status_line_(new StatusLine(this)),
      user_info_(new UserInfo(QString::fromStdString(services_.endpoints.logo), this)),
      status_sink_(
          std::make_unique<QueuedStatusSink>(*status_line_, services_.clock, services_.log_file)),
      scope_(std::make_shared<LoginScope>()) {}

AppController::~AppController() {
  shutdown();
  if (the_instance == this) the_instance = nullptr;
}

void AppController::set_instance(AppController* instance) { the_instance = instance; }

AppController* AppController::create(QQmlEngine*, QJSEngine*) {
  if (the_instance) QJSEngine::setObjectOwnership(the_instance, QJSEngine::CppOwnership);
  return the_instance;
}

QString AppController::title() const {
  return QStringLiteral("Loomhaven v%1 Powered by Pellwick").arg(to_qstring(build::version));
}

void AppController::started() { status_sink_->log("开始运行...", status::success); }

void AppController::changeRoute(const QString& tag) {
  try {
    const Route* route = find_route(tag.toStdString());
    if (!route || !navigation_->isEnabled(tag)) return;
    switch (route->kind) {
      case RouteKind::logout:
        set_logout_dialog_open(true);
        return;
      case RouteKind::get_content:
        set_page(create_get_content_page());
        return;
      case RouteKind::list:
        set_page(make_list_page(*route));
        return;
      case RouteKind::pictures:
        set_page(make_pictures_page());
        return;
      case RouteKind::author_page:
        return;  // a text button: it opens the author's page, it builds no page
    }
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::handleClose(const QString& buttonText) {
  set_logout_dialog_open(false);
  if (buttonText == QStringLiteral("Yes")) logout();
}

void AppController::openAuthorPage() {
  openLink(QString::fromStdString(services_.endpoints.author_page));
}

void AppController::openLink(const QString& link) {
  try {
    if (!is_web_link(link.toStdString())) return;
    if (services_.open_url) services_.open_url(QUrl(link, QUrl::StrictMode));
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::logout() {
  try {
    // The old login's threads may still be running; ending its scope first makes every
    // change they still send to the window, the box or the lists land nowhere.
    const std::shared_ptr<LoginScope> ended = scope_;
    ended->end();
    ended->session.clear();
    user_info_->reset();
    ended->state->set_login_user(nullptr);
    ended->state->reset_save_content();
    // Kept until its harvest, if any, has ended; nothing else of it is used again.
    if (ended->harvest.running()) ended_scopes_.push_back(ended);
    scope_ = LoginScope::next_after(*ended);
    set_page(create_get_content_page());
    navigation_->lock();
  } catch (const std::exception& e) {
    status_sink_->log(e.what(), status::error);
  }
}

void AppController::shutdown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  scope_->end();
  if (page_stop_) page_stop_->cancel();
  threads_.join_all();
  scope_->harvest.join();
  for (const auto& ended : ended_scopes_) ended->harvest.join();
  ended_scopes_.clear();
}

std::size_t AppController::running_threads() const {
  std::size_t running = threads_.running() + (scope_->harvest.running() ? 1 : 0);
  for (const auto& ended : ended_scopes_) running += ended->harvest.running() ? 1 : 0;
  return running;
}

AppController::BuiltPage AppController::create_get_content_page() {
  if (scope_->session.has_user_cookies()) return make_summary_page();
  return make_login_page();
}

AppController::BuiltPage AppController::make_login_page() {
  const std::shared_ptr<LoginScope> scope = scope_;
  auto* model =
      new LoginPageModel(QUrl(QString::fromStdString(services_.endpoints.loading_animation)), this);
  LoginPageHost host;
  host.show_results = [this](LoginPageModel* page) {
    navigation_->unlock();
    show_summary_after_harvest(page);
  };
  auto link = std::make_shared<LoginPageLink>(*this, *model, scope, std::move(host));
  model->on_refresh = [this, scope, link] { refresh_qr_code(scope, link); };
  model->on_update = [this, scope, link] { update_status(scope, link); };
  std::shared_ptr<Cancellation> stop = scope->new_page_stop();
  start_poller(scope, link, stop);
  return BuiltPage{model, login_kind, stop};
}

AppController::BuiltPage AppController::make_summary_page() {
  const std::shared_ptr<LoginScope> scope = scope_;
  auto* model = new SummaryModel(summarise(scope->state->snapshot(), services_.endpoints), this);
  QPointer<SummaryModel> target(model);
  run_in_background(scope, [this, scope, target] {
    const Quote quote = get_hitokoto(services_.http, services_.endpoints, &scope->cancel);
    QMetaObject::invokeMethod(
        this,
        [target, quote] {
          if (target) target->set_quote(quote);
        },
        Qt::QueuedConnection);
  });
  return BuiltPage{model, summary_kind, nullptr};
}

void AppController::set_page(BuiltPage built) {
  // A login page that is replaced stops polling; a harvest it started goes on.
  if (page_stop_) page_stop_->cancel();
  QPointer<QObject> old = page_;
  page_ = built.model;
  page_kind_ = built.kind;
  page_stop_ = std::move(built.poller_stop);
  emit pageChanged();
  // Deleted after the page's QML item, whose destruction was queued during the signal.
  if (old) old->deleteLater();
}

void AppController::start_poller(std::shared_ptr<LoginScope> scope,
                                 std::shared_ptr<LoginPageLink> link,
                                 std::shared_ptr<Cancellation> stop) {
  run_in_background(scope, [this, scope, link, stop] {
    ServiceContext ctx = context(*scope, *stop);
    link->set_picture(QR(ctx));
    run_login_poller(
        ctx, *link, [this, &scope, &link] { start_harvest(scope, link); },
        PollerSettings{services_.poll_period});
  });
}

void AppController::refresh_qr_code(std::shared_ptr<LoginScope> scope,
                                    std::shared_ptr<LoginPageLink> link) {
  run_in_background(scope, [this, scope, link] {
    ServiceContext ctx = context(*scope, scope->cancel);
    link->set_picture(QR(ctx));
    link->set_state(QrState::new_code);
  });
}

void AppController::update_status(std::shared_ptr<LoginScope> scope,
                                  std::shared_ptr<LoginPageLink> link) {
  run_in_background(scope, [this, scope, link] {
    ServiceContext ctx = context(*scope, scope->cancel);
    if (update_qr_code_status(ctx, *link).login_completed) start_harvest(scope, link);
  });
}

void AppController::start_harvest(const std::shared_ptr<LoginScope>& scope,
                                  std::shared_ptr<LoginPageLink> link) {
  // The worker keeps no reference of its own to its scope: the window keeps every scope
  // whose harvest may still run (the current one, and ended ones until they are retired),
  // so that a scope is never destroyed by its own harvest's thread.
  const LoginScope* owner = scope.get();
  scope->harvest.start([this, owner, weak = std::weak_ptr<LoginScope>(scope),
                        link = std::move(link)]() mutable {
    if (const std::shared_ptr<LoginScope> live = weak.lock(); live && !live->ended()) {
      ServiceContext ctx = context(*live, live->cancel);
      QueuedUserBox box(*user_info_, live);
      run_after_login(ctx, AfterLoginParts{box, *link, services_.storage, services_.platform()});
    }
    link.reset();
    QMetaObject::invokeMethod(
        this, [this, owner] { retire(owner); }, Qt::QueuedConnection);
  });
}

void AppController::retire(const LoginScope* scope) {
  const auto ended = std::find_if(ended_scopes_.begin(), ended_scopes_.end(),
                                  [scope](const auto& s) { return s.get() == scope; });
  if (ended == ended_scopes_.end()) return;
  // Its work has returned: the join only waits for the thread's last instructions.
  (*ended)->harvest.join();
  ended_scopes_.erase(ended);
}

void AppController::show_summary_after_harvest(LoginPageModel* harvest_page) {
  // The summary takes the place of the harvest's own page, or refreshes a summary opened
  // during the harvest; any other page the user went to stays.
  const bool own_page = harvest_page != nullptr && page_ == harvest_page;
  if (own_page || page_kind_ == summary_kind) set_page(make_summary_page());
}

ServiceContext AppController::context(LoginScope& scope, const Cancellation& cancel) {
  return ServiceContext{services_.http,      scope.session,   *scope.state,      *status_sink_,
                        services_.endpoints, services_.clock, services_.sleeper, cancel,
                        services_.debug};
}

bool AppController::run_in_background(std::shared_ptr<const LoginScope> scope,
                                      std::function<void()> work) {
  if (shutting_down_) return false;
  try {
    threads_.start([this, scope = std::move(scope), work = std::move(work)] {
      try {
        work();
      } catch (const std::exception& e) {
        if (!scope->ended()) status_sink_->log(e.what(), status::error);
      } catch (...) {
        if (!scope->ended()) status_sink_->log("未知错误", status::error);
      }
    });
    return true;
  } catch (const std::exception& e) {
    // No thread could be started: the press does nothing, and says so.
    status_sink_->log(e.what(), status::error);
    return false;
  }
}

void AppController::set_logout_dialog_open(bool open) {
  if (open == logout_dialog_open_) return;
  logout_dialog_open_ = open;
  emit logoutDialogOpenChanged();
}

}  // namespace loomhaven
