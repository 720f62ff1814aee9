/*
 * Holds what the login page shows and passes its buttons on to the application's callbacks. The
 * setters store a value and signal only when it differs, so repeated reports cause no needless QML
 * updates. The page moves one way: from the QR view to the progress view, then to cleared, and no
 * method here turns these flags back.
 */
#include "views/login_page_model.h"

#include <algorithm>

#include "views/qt_text.h"

namespace loomhaven {

LoginPageModel::LoginPageModel(QUrl loading_animation, QObject* parent)
    : QObject(parent),
      status_text_(to_qstring(qr_status_text(QrState::new_code))),
      progress_text_(to_qstring(progress_title)),
      loading_animation_(std::move(loading_animation)) {}

void LoginPageModel::refreshQrCode() {
  if (on_refresh) on_refresh();
}

void LoginPageModel::updateStatus() {
  if (on_update) on_update();
}

// Ignored until the progress view is shown and after the first press. The flag is set before
// on_cancel runs, so a press arriving during the callback is ignored too.
void LoginPageModel::cancelHarvest() {
  if (cancelling_ || !progress_view_) return;
  cancelling_ = true;
  emit cancellingChanged();
  if (on_cancel) on_cancel();
}

void LoginPageModel::set_qr_picture(const std::optional<std::string>& base64) {
  // The service sends a PNG; Qt reads the picture by its content whatever the label says.
  QString source;
  // A missing and an empty picture both leave the source empty, which removes the code shown
  // before.
  if (base64 && !base64->empty()) {
    source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(*base64);
  }
  if (source == qr_source_) return;
  qr_source_ = source;
  emit qrSourceChanged();
}

void LoginPageModel::set_qr_state(QrState state) {
  const QString text = to_qstring(qr_status_text(state));
  // Texts are compared, not states: two states with the same text cause no signal.
  if (text == status_text_) return;
  status_text_ = text;
  emit statusTextChanged();
}

void LoginPageModel::show_progress_view() {
  if (progress_view_) return;
  progress_view_ = true;
  emit progressViewChanged();
}

void LoginPageModel::set_progress(double fraction) {
  // Progress starts at -1, so a first report of 0 is a change and ends the indeterminate bar. The
  // clamp turns 1.2 into 1 and -0.5 into 0, so no later number brings the indeterminate bar back.
  const double value = std::clamp(fraction, 0.0, 1.0);
  if (value == progress_) return;
  progress_ = value;
  emit progressChanged();
}

void LoginPageModel::set_progress_text(const QString& text) {
  if (text == progress_text_) return;
  progress_text_ = text;
  emit progressTextChanged();
}

void LoginPageModel::set_mode_text(const QString& text) {
  if (text == mode_text_) return;
  mode_text_ = text;
  emit modeTextChanged();
}

void LoginPageModel::set_wait_text(const QString& text) {
  if (text == wait_text_) return;
  wait_text_ = text;
  emit waitTextChanged();
}

void LoginPageModel::clear() {
  if (cleared_) return;
  cleared_ = true;
  emit clearedChanged();
}

// Reached from the check box and from set_remember_available. on_remember hears only of real
// changes, after the stored value and the signal.
void LoginPageModel::setRemember(bool remember) {
  // Nothing can be kept without a keyring: the box stays off.
  if (remember == remember_ || (remember && !remember_available_)) return;
  remember_ = remember;
  emit rememberChanged();
  if (on_remember) on_remember(remember_);
}

void LoginPageModel::set_remember_available(bool available, const QString& reason) {
  if (available == remember_available_ && reason == remember_reason_) return;
  remember_available_ = available;
  remember_reason_ = available ? QString{} : reason;
  emit rememberAvailableChanged();
  // Losing the keyring also unticks the box, which tells on_remember if it was on. Switching off
  // passes setRemember's check even though the keyring is already marked unavailable.
  if (!available) setRemember(false);
}

void LoginPageModel::set_notice(const QString& notice) {
  if (notice == notice_) return;
  notice_ = notice;
  emit noticeChanged();
}

}  // namespace loomhaven
