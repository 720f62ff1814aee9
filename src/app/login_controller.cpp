#include "app/login_controller.h"

#include <algorithm>

#include "account/after_login.h"
#include "app/login_page_link.h"
#include "archive/archive_page_sink.h"
#include "desktop/kept_login_marker.h"
#include "files/platform.h"
#include "service/kept_login_check.h"
#include "service/login_keys.h"
#include "service/login_poller.h"
#include "sources/source_page.h"
#include "views/login_page_model.h"

namespace loomhaven {

LoginController::LoginController(const AppServices& services, StatusSink& status,
                                 UserInfo& user_info, BackgroundWork& work, DesktopNotices& notices)
    : services_(services),
      status_(status),
      user_info_(user_info),
      work_(work),
      notices_(notices),
      scope_(std::make_shared<LoginScope>()) {}

LoginController::~LoginController() {
  // Cancelling comes before joining: the other way round, closing could wait for a whole harvest
  // to run its course.
  end_all();
  join_harvests();
}

LoginController::PageParts LoginController::make_page(const QString& notice) {
  const std::shared_ptr<LoginScope> scope = scope_;
  auto* model =
      new LoginPageModel(QUrl(QString::fromStdString(services_.endpoints.loading_animation)));
  model->set_notice(notice);
  LoginPageHost host;
  host.show_results = [this](LoginPageModel* page) {
    if (on_results) on_results(page);
  };
  host.login_expired = [this] {
    if (on_login_expired) on_login_expired();
  };
  host.desktop = &notices_;
  // A page has two stops: the one passed here ends its harvest and is raised by the cancel button,
  // the one returned below ends its poller. Either can be raised without the other.
  auto link = std::make_shared<LoginPageLink>(work_, *model, scope, std::move(host),
                                              scope->new_page_stop());
  // These callbacks keep the link alive for as long as the model has them. The link holds the
  // model by QPointer only, so the two do not own each other in a circle.
  model->on_refresh = [this, scope, link] { refresh_qr_code(scope, link); };
  model->on_update = [this, scope, link] { update_status(scope, link); };
  model->on_remember = [link](bool remember) { link->set_remember(remember); };
  if (services_.kept_logins != nullptr) {
    // Asking the bus takes a moment: the box waits off until the answer comes.
    work_.run(
        [keyring = services_.kept_logins, link] {
          const desktop::KeyringState state = keyring->state();
          link->set_remember_available(state.available, state.reason);
        },
        &scope->cancel);
  } else {
    model->set_remember_available(false, QStringLiteral("没有系统钥匙串"));
  }
  return PageParts{model, std::move(link), scope->new_page_stop()};
}

LoginController::LoginPage LoginController::make_login_page(const QString& notice) {
  PageParts page = make_page(notice);
  start_poller(scope_, page.link, page.stop);
  return LoginPage{page.model, page.stop};
}

LoginController::LoginPage LoginController::make_update_page(const std::string& uin) {
  // The scope is replaced before the page is made, because make_page() binds the page to scope_.
  // Bound to the old scope, every change sent to the page would be dropped as coming from an ended
  // login.
  scope_ = LoginScope::next_after(*end_current());
  const std::shared_ptr<LoginScope> scope = scope_;
  PageParts page = make_page(QStringLiteral("正在使用保存的登录..."));
  run_for(scope, page.stop, [this, scope, link = page.link, uin](ServiceContext& ctx) {
    std::optional<CookieMap> kept;
    if (services_.kept_logins != nullptr) kept = services_.kept_logins->load(uin);
    if (!kept) {
      link->set_notice("没有保存的登录，请扫码登录");
      // The job turns into the page's poller and keeps its context, so the page's stop ends it
      // whichever way the login is reached.
      poll_for_login(ctx, scope, link);
      return;
    }
    const KeptLoginCheck check =
        check_kept_login(services_.http, services_.endpoints, *kept,
                         default_limits(RequestKind::profile), &ctx.cancel);
    // The account has to match as well: valid cookies that answer for another uin take the last
    // branch below, where the login kept under the requested uin is forgotten.
    if (check.state == KeptLoginState::valid && check.uin == uin) {
      scope->session.store_user_cookies_once(std::move(*kept));
      start_harvest(scope, link);
      return;
    }
    if (check.state == KeptLoginState::unknown) {
      // The service could not be asked: the login stays for another time.
      status_.log("无法确认保存的登录：" + check.reason, status::error);
      link->set_notice("无法确认保存的登录，请扫码登录");
    } else {
      desktop::forget_login(services_.kept_logins, uin,
                            std::filesystem::path(base_folder_for(services_.platform())) / uin);
      link->set_notice("登录已过期，请重新扫码登录");
    }
    poll_for_login(ctx, scope, link);
  });
  return LoginPage{page.model, page.stop};
}

void LoginController::end_login() {
  // Has to come before end_current(), which clears the session: the uin to forget is read from the
  // session's cookies.
  forget_kept_login(*scope_);
  scope_ = LoginScope::next_after(*end_current());
}

void LoginController::keep_login(const LoginScope& scope, const std::string& account_folder) {
  if (services_.kept_logins == nullptr) return;
  const std::optional<CookieMap> cookies = scope.session.user_cookies();
  if (!cookies) return;
  const std::string uin = login_keys_of(*cookies).uin;
  // A keyring that refuses only leads to an error line in the log.
  if (desktop::keep_login(*services_.kept_logins, uin, *cookies, account_folder)) {
    status_.log("登录已保存在系统钥匙串中，下次可在首页直接更新", status::success);
  } else {
    status_.log(desktop::keyring_unavailable_text, status::error);
  }
}

void LoginController::forget_kept_login(const LoginScope& scope) {
  if (services_.kept_logins == nullptr) return;
  const std::optional<CookieMap> cookies = scope.session.user_cookies();
  if (!cookies) return;
  std::string uin;
  // Cookies can be present without the keys that name an account. There is then nothing to look
  // up, and the logout carries on.
  try {
    uin = login_keys_of(*cookies).uin;
  } catch (const LoginMissing&) {
    return;
  }
  // The job gets copies and no stop, since end_login() cancels this scope as soon as this method
  // returns.
  const std::string folder = scope.state->output_folder();
  // The next login's work must not wait for the keyring: this runs on its own.
  work_.run([keyring = services_.kept_logins, uin, folder] {
    desktop::forget_login(keyring, uin, folder);
  });
}

void LoginController::open_archive(std::shared_ptr<ArchiveSession> archive,
                                   std::shared_ptr<SessionState> lists) {
  scope_ = LoginScope::over_archive(*end_current(), std::move(archive), std::move(lists));
}

std::shared_ptr<LoginScope> LoginController::end_current() {
  // The old login's threads may still be running; ending its scope first makes every
  // change they still send to the window, the box or the lists land nowhere.
  std::shared_ptr<LoginScope> ended = scope_;
  ended->end();
  ended->session.clear();
  user_info_.reset();
  ended->state->set_login_user(nullptr);
  ended->state->reset_save_content();
  // A harvest's worker holds its scope only weakly while it starts, so a scope with a running
  // harvest is parked here. Otherwise dropping the last reference could destroy it under its own
  // thread.
  if (ended->harvest.running()) ended_scopes_.push_back(ended);
  return ended;
}

void LoginController::end_all() {
  scope_->end();
  for (const auto& ended : ended_scopes_) ended->end();
}

// Waits without a time limit, so the stops should be raised by end_all() first. A retire() still
// queued afterwards finds no entry and returns.
void LoginController::join_harvests() {
  scope_->harvest.join();
  for (const auto& ended : ended_scopes_) ended->harvest.join();
  ended_scopes_.clear();
}

std::size_t LoginController::running_harvests() const {
  std::size_t running = scope_->harvest.running() ? 1 : 0;
  for (const auto& ended : ended_scopes_) running += ended->harvest.running() ? 1 : 0;
  return running;
}

ServiceContext LoginController::context(LoginScope& scope, const Cancellation& cancel) {
  ServiceContext ctx{services_.http,      scope.session,   *scope.state,      status_,
                     services_.endpoints, services_.clock, services_.sleeper, cancel,
                     services_.debug};
  // A busy service is waited out rather than ending the harvest.
  ctx.patience = default_patience;
  return ctx;
}

void LoginController::run_for(std::shared_ptr<LoginScope> scope,
                              std::shared_ptr<const Cancellation> cancel,
                              std::function<void(ServiceContext&)> work) {
  // Read before the lambda below moves `scope` away. The address stays valid because the job
  // itself holds the scope.
  const Cancellation* login = &scope->cancel;
  work_.run(
      [this, scope = std::move(scope), cancel = std::move(cancel), work = std::move(work)] {
        // A null `cancel` stands for the login's own stop. The refresh and update buttons pass
        // null, so their jobs end with the login and not with the poller.
        ServiceContext ctx = context(*scope, cancel ? *cancel : scope->cancel);
        work(ctx);
      },
      login, WorkLength::lasting);
}

void LoginController::start_poller(const std::shared_ptr<LoginScope>& scope,
                                   const std::shared_ptr<LoginPageLink>& link,
                                   std::shared_ptr<Cancellation> stop) {
  run_for(scope, std::move(stop),
          [this, scope, link](ServiceContext& ctx) { poll_for_login(ctx, scope, link); });
}

void LoginController::poll_for_login(ServiceContext& ctx, const std::shared_ptr<LoginScope>& scope,
                                     const std::shared_ptr<LoginPageLink>& link) {
  link->set_picture(fetch_qr_code(ctx));
  run_login_poller(
      ctx, *link, [this, &scope, &link] { start_harvest(scope, link); },
      PollerSettings{services_.poll_period});
}

void LoginController::refresh_qr_code(const std::shared_ptr<LoginScope>& scope,
                                      const std::shared_ptr<LoginPageLink>& link) {
  run_for(scope, nullptr, [link](ServiceContext& ctx) {
    link->set_picture(fetch_qr_code(ctx));
    link->set_state(QrState::new_code);
  });
}

void LoginController::update_status(const std::shared_ptr<LoginScope>& scope,
                                    const std::shared_ptr<LoginPageLink>& link) {
  run_for(scope, nullptr, [this, scope, link](ServiceContext& ctx) {
    // The button makes one check of its own. If that check is the one to see the login completed,
    // it starts the harvest just as the poller would.
    if (update_qr_code_status(ctx, *link).login_completed) start_harvest(scope, link);
  });
}

void LoginController::start_harvest(const std::shared_ptr<LoginScope>& scope,
                                    std::shared_ptr<LoginPageLink> link) {
  // The worker keeps no reference of its own to its scope: the scope lives in scope_ or
  // ended_scopes_ until its harvest has returned.
  const LoginScope* owner = scope.get();
  scope->harvest.start(
      [this, owner, weak = std::weak_ptr<LoginScope>(scope), link = std::move(link)]() mutable {
        if (const std::shared_ptr<LoginScope> live = weak.lock(); live && !live->ended()) {
          // The page's cancel button stops the harvest and not the login: what came is kept
          // and shown.
          ServiceContext ctx = context(*live, link->harvest_stop());
          QueuedUserBox box(user_info_, work_, live);
          AfterLoginParts parts{box, *link, services_.storage, services_.platform()};
          parts.options.login = &live->cancel;
          // The owner's whole post list and guestbook after the feed, as the command line.
          parts.options.sources = sources::every_list_source();
          parts.account_ready = [this, &live, &link](const std::string& folder) {
            if (link->remember()) keep_login(*live, folder);
          };
          // The account's archive, opened by this harvest for as long as it runs.
          parts.open_sink = [&endpoints = services_.endpoints](const std::string& folder) {
            return std::unique_ptr<PageSink>(ArchivePageSink::open_in(folder, endpoints));
          };
          run_after_login(ctx, parts);
        }
        link.reset();
        work_.post([this, owner] { retire(owner); });
      });
}

void LoginController::retire(const LoginScope* scope) {
  const auto ended = std::find_if(ended_scopes_.begin(), ended_scopes_.end(),
                                  [scope](const auto& s) { return s.get() == scope; });
  // The scope is not parked, as when the login is still the current one: it stays where it is, and
  // its harvest is joined elsewhere.
  if (ended == ended_scopes_.end()) return;
  // Its work has returned: the join only waits for the thread's last instructions.
  (*ended)->harvest.join();
  ended_scopes_.erase(ended);
}

}  // namespace loomhaven
