// The login page's state as QML shows it: the QR picture, the status text, and the
// progress view that the harvest fills. Lives on the UI thread; worker threads reach it
// only through queued calls made by the application.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "service/qr_state.h"

namespace loomhaven {

class LoginPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Login pages are made by the application")
  Q_PROPERTY(QString qrSource READ qrSource NOTIFY qrSourceChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
  Q_PROPERTY(bool progressView READ progressView NOTIFY progressViewChanged)
  Q_PROPERTY(bool cleared READ cleared NOTIFY clearedChanged)
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
  Q_PROPERTY(QString modeText READ modeText NOTIFY modeTextChanged)
  Q_PROPERTY(QString waitText READ waitText NOTIFY waitTextChanged)
  Q_PROPERTY(bool cancelling READ cancelling NOTIFY cancellingChanged)
  Q_PROPERTY(QUrl loadingAnimation READ loadingAnimation CONSTANT)
  // "记住登录": off until the person ticks it; unavailable (with the reason) without a keyring.
  Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
  Q_PROPERTY(bool rememberAvailable READ rememberAvailable NOTIFY rememberAvailableChanged)
  Q_PROPERTY(QString rememberReason READ rememberReason NOTIFY rememberAvailableChanged)
  // Why a QR login is asked for again ("登录已过期，请重新扫码登录"); empty otherwise.
  Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

 public:
  static constexpr std::string_view progress_title = "获取空间消息中...";

  explicit LoginPageModel(QUrl loading_animation, QObject* parent = nullptr);

  QString qrSource() const { return qr_source_; }
  QString statusText() const { return status_text_; }
  bool progressView() const { return progress_view_; }
  bool cleared() const { return cleared_; }
  // Below zero while nothing is known: the bar runs indeterminate.
  double progress() const { return progress_; }
  QString progressText() const { return progress_text_; }
  // A resume or an update says so here; empty for a first harvest.
  QString modeText() const { return mode_text_; }
  // A busy service's wait and when the harvest goes on; empty while none runs.
  QString waitText() const { return wait_text_; }
  // The cancel button was pressed: the harvest ends at its next wait or request.
  bool cancelling() const { return cancelling_; }
  QUrl loadingAnimation() const { return loading_animation_; }
  bool remember() const { return remember_; }
  void setRemember(bool remember);
  bool rememberAvailable() const { return remember_available_; }
  QString rememberReason() const { return remember_reason_; }
  QString notice() const { return notice_; }
  // Told every change of "记住登录", on the UI thread.
  std::function<void(bool remember)> on_remember;

  // The buttons. What they do is the application's: it sets these before showing the page.
  Q_INVOKABLE void refreshQrCode();
  Q_INVOKABLE void updateStatus();
  std::function<void()> on_refresh;
  std::function<void()> on_update;
  // The progress view's cancel button: once only.
  Q_INVOKABLE void cancelHarvest();
  std::function<void()> on_cancel;

  // Base64 of the picture, or nothing after a failed fetch (an empty picture).
  void set_qr_picture(const std::optional<std::string>& base64);
  // The status text is the state's.
  void set_qr_state(QrState state);
  // Hides the QR view and shows the loading animation, progress text and bar.
  void show_progress_view();
  void set_progress(double fraction);
  void set_progress_text(const QString& text);
  void set_mode_text(const QString& text);
  void set_wait_text(const QString& text);
  // Empties the page before the summary takes its place.
  void clear();
  // Whether a login can be kept; the reason is the check box's tooltip when it cannot.
  void set_remember_available(bool available, const QString& reason);
  void set_notice(const QString& notice);

 signals:
  void qrSourceChanged();
  void statusTextChanged();
  void progressViewChanged();
  void clearedChanged();
  void progressChanged();
  void progressTextChanged();
  void modeTextChanged();
  void waitTextChanged();
  void cancellingChanged();
  void rememberChanged();
  void rememberAvailableChanged();
  void noticeChanged();

 private:
  QString qr_source_;
  QString status_text_;
  bool progress_view_ = false;
  bool cleared_ = false;
  double progress_ = -1.0;
  QString progress_text_;
  QString mode_text_;
  QString wait_text_;
  bool cancelling_ = false;
  QUrl loading_animation_;
  bool remember_ = false;
  bool remember_available_ = false;
  QString remember_reason_ = QStringLiteral("正在检查系统钥匙串...");
  QString notice_;
};

}  // namespace loomhaven
