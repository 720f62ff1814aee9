// The bridge between one login page and the threads that work for it: the poller, the
// button presses and the harvest. It keeps the QR state where any thread can read the
// last value written, and carries every change over to the UI thread, where it is
// dropped if the page is gone or its login has ended.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/after_login.h"
#include "app/background_work.h"
#include "app/desktop_notices.h"
#include "app/login_scope.h"
#include "harvest/harvest_driver.h"
#include "service/login_poller.h"
#include "service/qr_login.h"
#include "views/login_page_model.h"

namespace loomhaven {

struct LoginPageHost {
  // A harvest with results has ended: the navigation unlocks and the summary shows. Runs
  // on the UI thread while the login is live; the page is null once it was dropped.
  std::function<void(LoginPageModel* page)> show_results;
  // The service answered the harvest as to a logged-out caller: a new QR login is needed.
  // Runs on the UI thread while the login is live.
  std::function<void()> login_expired;
  // Told the harvest's progress and end, from the harvest's thread; may be null.
  DesktopNotices* desktop = nullptr;
};

class LoginPageLink final : public QrStatusView, public LoginPageView, public HarvestListener {
 public:
  // Made on the UI thread; changes are carried over by `work`.
  LoginPageLink(BackgroundWork& work, LoginPageModel& page, std::shared_ptr<const LoginScope> scope,
                LoginPageHost host, std::shared_ptr<Cancellation> harvest_stop);

  QrState state() const override;
  void set_state(QrState state) override;
  void refresh() override {}
  void set_picture(const std::optional<std::string>& base64);
  void set_notice(const std::string& notice);

  HarvestListener& show_login_content() override;

  void begun(const HarvestBegin& begin) override;
  void counting() override;
  void total_known(const HarvestTotal& total) override;
  void page_done(const HarvestPage& page) override;
  void waiting(const Wait& wait) override;
  void finished(const HarvestEnd& end) override;

  // The stop of the harvest this page starts: raised by its cancel button, and by the end
  // of the login like every stop of the scope.
  const Cancellation& harvest_stop() const { return *harvest_stop_; }

  // "记住登录" as the page last said it; read by the harvest's thread.
  void set_remember(bool remember) { remember_.store(remember); }
  bool remember() const { return remember_.load(); }
  void set_remember_available(bool available, const std::string& reason);

 private:
  void post_to_page(std::function<void(LoginPageModel&)> change);
  void post_to_host(std::function<void()> call);

  BackgroundWork& work_;
  QPointer<LoginPageModel> page_;
  std::shared_ptr<const LoginScope> scope_;
  LoginPageHost host_;
  std::shared_ptr<Cancellation> harvest_stop_;
  std::atomic<QrState> state_{QrState::new_code};
  std::atomic<bool> remember_{false};
  // What the archive held when the harvest began (the harvest's thread only).
  long long held_items_ = 0;
};

}  // namespace loomhaven
