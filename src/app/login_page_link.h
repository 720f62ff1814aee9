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

 private:
  void post_to_page(std::function<void(LoginPageModel&)> change);
  void post_to_host(std::function<void()> call);

  BackgroundWork& work_;
  QPointer<LoginPageModel> page_;
  std::shared_ptr<const LoginScope> scope_;
  LoginPageHost host_;
  std::shared_ptr<Cancellation> harvest_stop_;
  std::atomic<QrState> state_{QrState::new_code};
};

}  // namespace loomhaven
