#include "app/login_page_link.h"

#include <QMetaObject>

namespace loomhaven {

LoginPageLink::LoginPageLink(QObject& ui, LoginPageModel& page,
                             std::shared_ptr<const LoginScope> scope, LoginPageHost host)
    : ui_(ui), page_(&page), scope_(std::move(scope)), host_(std::move(host)) {}

QrState LoginPageLink::state() const { return state_.load(); }

void LoginPageLink::set_state(QrState state) {
  state_.store(state);
  post_to_page([state](LoginPageModel& page) { page.set_qr_state(state); });
}

void LoginPageLink::set_picture(const std::optional<std::string>& base64) {
  post_to_page([base64](LoginPageModel& page) { page.set_qr_picture(base64); });
}

HarvestView& LoginPageLink::show_login_content() {
  post_to_page([](LoginPageModel& page) { page.show_progress_view(); });
  return *this;
}

void LoginPageLink::set_progress_text(const std::string& text) {
  post_to_page([value = QString::fromStdString(text)](LoginPageModel& page) {
    page.set_progress_text(value);
  });
}

void LoginPageLink::set_progress(double fraction) {
  post_to_page([fraction](LoginPageModel& page) { page.set_progress(fraction); });
}

void LoginPageLink::clear_page() {
  post_to_page([](LoginPageModel& page) { page.clear(); });
}

void LoginPageLink::unlock_tabs() {
  post_to_host([host = host_] {
    if (host.unlock_tabs) host.unlock_tabs();
  });
}

void LoginPageLink::show_summary() {
  post_to_host([host = host_, page = page_] {
    if (host.show_summary) host.show_summary(page.data());
  });
}

void LoginPageLink::post_to_page(std::function<void(LoginPageModel&)> change) {
  QMetaObject::invokeMethod(
      &ui_,
      [page = page_, scope = scope_, change = std::move(change)] {
        if (page && !scope->ended()) change(*page);
      },
      Qt::QueuedConnection);
}

void LoginPageLink::post_to_host(std::function<void()> call) {
  QMetaObject::invokeMethod(
      &ui_,
      [scope = scope_, call = std::move(call)] {
        if (!scope->ended()) call();
      },
      Qt::QueuedConnection);
}

}  // namespace loomhaven
