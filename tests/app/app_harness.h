// The window's logic wired to the service double on 127.0.0.1, with waits the test
// controls, a temporary working folder and settings file, and a recorder for opened links.
#pragma once

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "fakeqzone/fake_qzone.h"
#include "model/timing.h"
#include "service/curl_http_client.h"
#include "support/desktop_doubles.h"
#include "support/recording_sinks.h"

namespace loomhaven::testing {

// Waits a token time (so that a poller does not spin) while open; while closed, every wait
// blocks until the gate opens again or the wait is cancelled.
class GateSleeper final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) override;
  void close();
  // The gate closes by itself at the first wait whose duration `holds` (the busy service's
  // minute, a page's pause): that wait is the first one held.
  void close_at(std::function<bool(std::chrono::milliseconds)> holds);
  void open();
  // Waits that are blocked at the closed gate right now.
  int blocked() const;
  // Every duration asked for, in order.
  std::vector<std::chrono::milliseconds> asked() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  std::function<bool(std::chrono::milliseconds)> close_at_;
  int blocked_ = 0;
  std::vector<std::chrono::milliseconds> asked_;
};

class AppHarness {
 public:
  explicit AppHarness(fakeqzone::Options options = {});
  ~AppHarness();

  AppController& app() { return *app_; }
  fakeqzone::FakeQzone& fake() { return fake_; }
  GateSleeper& sleeper() { return sleeper_; }
  SettingsClientStorage& storage() { return storage_; }
  MemoryKeptLogins& keyring() { return keyring_; }
  RecordingNotifier& notifier() { return notifier_; }
  RecordingLauncher& launcher() { return launcher_; }
  SessionState& state() { return *app_->scope()->state; }
  const QString& folder() const { return folder_; }
  std::vector<QUrl> opened() const;

  // Presses "获取内容" and waits until the harvest has put the summary up and the work it
  // leaves in the background (the posts' pictures) is done.
  bool log_in_and_harvest();

 private:
  fakeqzone::FakeQzone fake_;
  CurlHttpClient http_;
  // Stands still, so that the feed's year-less dates read the same on any day of the year.
  FixedClock clock_{DateTime{2024, 6, 1, 12, 0, 0}};
  GateSleeper sleeper_;
  QTemporaryDir dir_;
  QString folder_;
  SettingsClientStorage storage_;
  MemoryKeptLogins keyring_;
  RecordingNotifier notifier_;
  RecordingLauncher launcher_;
  mutable std::mutex opened_mutex_;
  std::vector<QUrl> opened_;
  std::unique_ptr<AppController> app_;
};

fakeqzone::Options quick_account(int items, int qr_success_after = 1);

// The application's window over `app`, loaded into `engine` as main() loads it; null
// when it does not load.
QQuickWindow* load_main_window(QQmlApplicationEngine& engine, AppController& app);

}  // namespace loomhaven::testing
