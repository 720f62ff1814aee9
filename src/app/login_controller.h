// The window's logins: the current login's scope, the login page with its poller and its
// two buttons, the harvest worker that a completed login hands over to, and the end of a
// login at logout. Work runs off the UI thread; its changes come back through the page's
// link.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include "app/app_services.h"
#include "app/background_work.h"
#include "app/desktop_notices.h"
#include "app/login_scope.h"
#include "app/user_info.h"
#include "service/service_context.h"

namespace loomhaven {

class LoginPageLink;
class LoginPageModel;

class LoginController {
 public:
  LoginController(const AppServices& services, StatusSink& status, UserInfo& user_info,
                  BackgroundWork& work, DesktopNotices& notices);
  LoginController(const LoginController&) = delete;
  LoginController& operator=(const LoginController&) = delete;
  ~LoginController();

  // Runs on the UI thread when a harvest with results has ended, while its login is live;
  // the page is the harvest's login page, or null once that page was dropped.
  std::function<void(LoginPageModel* page)> on_results;
  // Runs on the UI thread when the service answered the live login's harvest as to a
  // logged-out caller.
  std::function<void()> on_login_expired;

  const std::shared_ptr<LoginScope>& scope() const { return scope_; }
  // A login exists, or an archive is open: "获取内容" shows the summary.
  bool logged_in() const {
    return scope_->session.has_user_cookies() || scope_->browsing_archive();
  }
  bool browsing_archive() const { return scope_->browsing_archive(); }

  struct LoginPage {
    LoginPageModel* model;  // without parent: the content area takes it over
    std::shared_ptr<Cancellation> poller_stop;
  };
  // A new login page; its code is fetched and its poller started off the UI thread. The
  // notice says why a login is asked for again.
  LoginPage make_login_page(const QString& notice = {});
  // "更新" on the start page: the current login or archive ends (nothing kept is
  // forgotten), and the account's kept login, once the service has confirmed it, starts a
  // harvest without a QR code. A login that has expired is forgotten, and the page asks
  // for a QR login instead, saying why.
  LoginPage make_update_page(const std::string& uin);

  // Logout: ends the current login (its threads stop at their next check, its changes
  // land nowhere), forgets its kept login, empties the session, the lists and the user
  // box, and starts the next.
  void end_login();
  // Ends the current login as logout does, and browses `archive`, whose lists were read
  // into `lists`, without any login.
  void open_archive(std::shared_ptr<ArchiveSession> archive, std::shared_ptr<SessionState> lists);

  // The window closes: every login ends (its waits and requests too); then, once the
  // background work has stopped, join_harvests waits for every harvest.
  void end_all();
  void join_harvests();
  std::size_t running_harvests() const;

 private:
  ServiceContext context(LoginScope& scope, const Cancellation& cancel);
  // Runs `work` off the UI thread with a context of `scope` that `cancel` ends.
  void run_for(std::shared_ptr<LoginScope> scope, std::shared_ptr<const Cancellation> cancel,
               std::function<void(ServiceContext&)> work);
  void start_poller(const std::shared_ptr<LoginScope>& scope,
                    const std::shared_ptr<LoginPageLink>& link, std::shared_ptr<Cancellation> stop);
  // A page of the current scope, its link, and the stop of its poller; nothing started.
  struct PageParts {
    LoginPageModel* model;
    std::shared_ptr<LoginPageLink> link;
    std::shared_ptr<Cancellation> stop;
  };
  PageParts make_page(const QString& notice);
  // The QR code and the poller, on the poller's thread.
  void poll_for_login(ServiceContext& ctx, const std::shared_ptr<LoginScope>& scope,
                      const std::shared_ptr<LoginPageLink>& link);
  void refresh_qr_code(const std::shared_ptr<LoginScope>& scope,
                       const std::shared_ptr<LoginPageLink>& link);
  void update_status(const std::shared_ptr<LoginScope>& scope,
                     const std::shared_ptr<LoginPageLink>& link);
  // Called by the poll that completed the login, on its own thread.
  void start_harvest(const std::shared_ptr<LoginScope>& scope, std::shared_ptr<LoginPageLink> link);
  // Keeps the live login in the keyring when the page asked for it, and marks its account
  // folder; on the harvest's thread.
  void keep_login(const LoginScope& scope, const std::string& account_folder);
  // Forgets the login kept for the scope's account, off the UI thread.
  void forget_kept_login(const LoginScope& scope);
  // Lets go of an ended login whose harvest has returned.
  void retire(const LoginScope* scope);
  // Ends the current scope and keeps it while its harvest runs; returns it.
  std::shared_ptr<LoginScope> end_current();

  const AppServices& services_;
  StatusSink& status_;
  UserInfo& user_info_;
  BackgroundWork& work_;
  DesktopNotices& notices_;
  std::shared_ptr<LoginScope> scope_;
  // Logged out, with a harvest that has not returned yet. Every scope whose harvest may
  // still run is kept here or in scope_, so that none is destroyed by its own harvest.
  std::vector<std::shared_ptr<LoginScope>> ended_scopes_;
};

}  // namespace loomhaven
