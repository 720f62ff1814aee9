/*
 * Turns what the poller and the harvest report into changes of one login page. Reports become
 * closures that own their values; post_to_page() and post_to_host() queue them for the UI thread.
 * The QR state and the remember choice are atomics because they cross threads without going
 * through that queue.
 */
#include "app/login_page_link.h"

#include <algorithm>
#include <mutex>

#include "views/qt_text.h"

namespace loomhaven {

LoginPageLink::LoginPageLink(BackgroundWork& work, LoginPageModel& page,
                             std::shared_ptr<const LoginScope> scope, LoginPageHost host,
                             std::shared_ptr<Cancellation> harvest_stop)
    : work_(work),
      page_(&page),
      scope_(std::move(scope)),
      host_(std::move(host)),
      harvest_stop_(std::move(harvest_stop)) {
  // The button holds the stop itself and not this link, so a press needs no link to be alive.
  page.on_cancel = [stop = harvest_stop_] { stop->cancel(); };
}

QrState LoginPageLink::state() const { return state_.load(); }

void LoginPageLink::set_state(QrState state) {
  // Stored before the post, so other threads read the new state at once, even if the UI thread is
  // busy or the page is gone.
  state_.store(state);
  post_to_page([state](LoginPageModel& page) { page.set_qr_state(state); });
}

void LoginPageLink::set_remember_available(bool available, const std::string& reason) {
  post_to_page([available, reason = to_qstring(reason)](LoginPageModel& page) {
    page.set_remember_available(available, reason);
  });
}

void LoginPageLink::set_notice(const std::string& notice) {
  post_to_page([notice = to_qstring(notice)](LoginPageModel& page) { page.set_notice(notice); });
}

void LoginPageLink::set_picture(const std::optional<std::string>& base64) {
  post_to_page([base64](LoginPageModel& page) { page.set_qr_picture(base64); });
}

HarvestListener& LoginPageLink::show_login_content() {
  post_to_page([](LoginPageModel& page) { page.show_progress_view(); });
  return *this;
}

void LoginPageLink::begun(const HarvestBegin& begin) {
  held_items_ = begin.held_items;
  post_to_page([text = to_qstring(harvest_begin_text(begin))](LoginPageModel& page) {
    page.set_mode_text(text);
  });
}

void LoginPageLink::counting() {
  post_to_page([](LoginPageModel& page) { page.set_progress_text(to_qstring(counting_text)); });
}

void LoginPageLink::total_known(const HarvestTotal& /*total*/) {
  post_to_page([](LoginPageModel& page) {
    page.set_progress_text(to_qstring(fetching_text));
    page.set_wait_text({});
  });
}

void LoginPageLink::page_done(const HarvestPage& done) {
  if (host_.desktop != nullptr) host_.desktop->harvest_progress(done.fraction);
  post_to_page([fraction = done.fraction](LoginPageModel& page) {
    page.set_progress(fraction);
    page.set_wait_text({});
  });
}

void LoginPageLink::waiting(const Wait& wait) {
  // The pacing's pauses are a few seconds; only a busy service's wait is worth a line.
  if (wait.reason != WaitReason::busy_service) return;
  post_to_page([text = to_qstring(busy_wait_text(wait.until, wait.number))](LoginPageModel& page) {
    page.set_wait_text(text);
  });
}

void LoginPageLink::finished(const HarvestEnd& end) {
  if (host_.desktop != nullptr) {
    long long total = 0;
    {
      // Held just long enough to read the size, and released before the notice is sent.
      const std::lock_guard lock(scope_->state->mutex);
      total = static_cast<long long>(scope_->state->all_messages.size());
    }
    // With 120 items held at the start and 150 now, 30 are reported as new; a total below the held
    // count gives 0, not a negative number.
    host_.desktop->harvest_ended(end, std::max(0LL, total - held_items_), total);
  }
  if (end.outcome == HarvestOutcome::login_expired) {
    post_to_host([host = host_] {
      if (host.login_expired) host.login_expired();
    });
    return;
  }
  if (!shows_results(end)) return;
  post_to_page([](LoginPageModel& page) { page.clear(); });
  // The QPointer is read when the call runs. A dropped page yields null and the host is still
  // called, whereas post_to_page() would skip the change.
  post_to_host([host = host_, page = page_] {
    if (host.show_results) host.show_results(page.data());
  });
}

void LoginPageLink::post_to_page(std::function<void(LoginPageModel&)> change) {
  work_.post(page_, [scope = scope_, change = std::move(change)](LoginPageModel& page) {
    // Checked when the closure runs and not when it is queued, since the login may end in between.
    if (!scope->ended()) change(page);
  });
}

void LoginPageLink::post_to_host(std::function<void()> call) {
  work_.post([scope = scope_, call = std::move(call)] {
    if (!scope->ended()) call();
  });
}

}  // namespace loomhaven
