#include "app/login_controller.h"

#include <algorithm>

#include "account/after_login.h"
#include "app/login_page_link.h"
#include "archive/archive_page_sink.h"
#include "service/login_poller.h"
#include "views/login_page_model.h"

namespace loomhaven {

LoginController::LoginController(const AppServices& services, StatusSink& status,
                                 UserInfo& user_info, BackgroundWork& work)
    : services_(services),
      status_(status),
      user_info_(user_info),
      work_(work),
      scope_(std::make_shared<LoginScope>()) {}

LoginController::~LoginController() {
  end_all();
  join_harvests();
}

LoginController::LoginPage LoginController::make_login_page() {
  const std::shared_ptr<LoginScope> scope = scope_;
  auto* model =
      new LoginPageModel(QUrl(QString::fromStdString(services_.endpoints.loading_animation)));
  LoginPageHost host;
  host.show_results = [this](LoginPageModel* page) {
    if (on_results) on_results(page);
  };
  auto link = std::make_shared<LoginPageLink>(work_, *model, scope, std::move(host),
                                              scope->new_page_stop());
  model->on_refresh = [this, scope, link] { refresh_qr_code(scope, link); };
  model->on_update = [this, scope, link] { update_status(scope, link); };
  std::shared_ptr<Cancellation> stop = scope->new_page_stop();
  start_poller(scope, link, stop);
  return LoginPage{model, stop};
}

void LoginController::end_login() { scope_ = LoginScope::next_after(*end_current()); }

void LoginController::open_archive(std::shared_ptr<ArchiveSession> archive,
                                   std::shared_ptr<SessionState> lists) {
  scope_ = LoginScope::over_archive(*end_current(), std::move(archive), std::move(lists));
}

std::shared_ptr<LoginScope> LoginController::end_current() {
  // The old login's threads may still be running; ending its scope first makes every
  // change they still send to the window, the box or the lists land nowhere.
  const std::shared_ptr<LoginScope> ended = scope_;
  ended->end();
  ended->session.clear();
  user_info_.reset();
  ended->state->set_login_user(nullptr);
  ended->state->reset_save_content();
  if (ended->harvest.running()) ended_scopes_.push_back(ended);
  return ended;
}

void LoginController::end_all() {
  scope_->end();
  for (const auto& ended : ended_scopes_) ended->end();
}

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
  const Cancellation* login = &scope->cancel;
  work_.run(
      [this, scope = std::move(scope), cancel = std::move(cancel), work = std::move(work)] {
        ServiceContext ctx = context(*scope, cancel ? *cancel : scope->cancel);
        work(ctx);
      },
      login, WorkLength::lasting);
}

void LoginController::start_poller(std::shared_ptr<LoginScope> scope,
                                   std::shared_ptr<LoginPageLink> link,
                                   std::shared_ptr<Cancellation> stop) {
  run_for(scope, std::move(stop), [this, scope, link](ServiceContext& ctx) {
    link->set_picture(QR(ctx));
    run_login_poller(
        ctx, *link, [this, &scope, &link] { start_harvest(scope, link); },
        PollerSettings{services_.poll_period});
  });
}

void LoginController::refresh_qr_code(std::shared_ptr<LoginScope> scope,
                                      std::shared_ptr<LoginPageLink> link) {
  run_for(scope, nullptr, [link](ServiceContext& ctx) {
    link->set_picture(QR(ctx));
    link->set_state(QrState::new_code);
  });
}

void LoginController::update_status(std::shared_ptr<LoginScope> scope,
                                    std::shared_ptr<LoginPageLink> link) {
  run_for(scope, nullptr, [this, scope, link](ServiceContext& ctx) {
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
  if (ended == ended_scopes_.end()) return;
  // Its work has returned: the join only waits for the thread's last instructions.
  (*ended)->harvest.join();
  ended_scopes_.erase(ended);
}

}  // namespace loomhaven
