/*
 * Drives the application's controller in tests against a local service double, with waits that a
 * test can hold and release. The harness hands its clock, sleeper, storage and recorders to the
 * controller, so they must outlive it. Waits arrive at the gate through sleep_for, while the test
 * closes, opens and inspects it under the same mutex.
 */
#include "app_harness.h"

#include <QtTest/QtTest>

#include "views/summary_model.h"

namespace loomhaven::testing {

bool GateSleeper::sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) {
  {
    std::unique_lock lock(mutex_);
    asked_.push_back(duration);
    // Fires once: with a predicate matching 1 s, a 2 s wait passes, the first 1 s wait shuts the
    // gate, and after open() later 1 s waits pass too. The predicate runs under mutex_, so it must
    // not call back into this sleeper.
    if (close_at_ && close_at_(duration)) {
      closed_ = true;
      close_at_ = nullptr;
    }
    if (closed_) {
      ++blocked_;
      // Cancellation has its own condition; poll it while the gate holds the wait.
      while (closed_ && !cancel.cancelled()) {
        // Releases the lock while waiting, so open() and blocked() can get in; a cancellation is
        // noticed within about 5 ms.
        changed_.wait_for(lock, std::chrono::milliseconds(5));
      }
      --blocked_;
    }
  }
  // The requested duration is only recorded; an open gate costs 1 ms whatever was asked.
  return cancel.wait_for(std::chrono::milliseconds(1));
}

void GateSleeper::close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
}

void GateSleeper::close_at(std::function<bool(std::chrono::milliseconds)> holds) {
  const std::lock_guard lock(mutex_);
  close_at_ = std::move(holds);
}

void GateSleeper::open() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = false;
  }
  changed_.notify_all();
}

int GateSleeper::blocked() const {
  const std::lock_guard lock(mutex_);
  return blocked_;
}

std::vector<std::chrono::milliseconds> GateSleeper::asked() const {
  const std::lock_guard lock(mutex_);
  return asked_;
}

fakeqzone::Options quick_account(int items, int qr_success_after) {
  fakeqzone::Options options;
  options.items = items;
  options.qr_success_after = qr_success_after;
  return options;
}

AppHarness::AppHarness(fakeqzone::Options options)
    : fake_(options),
      folder_(dir_.path()),
      storage_(dir_.filePath(QStringLiteral("settings.ini"))) {
  fake_.start();
  AppServices services(http_, Endpoints::all_at(fake_.origin()), clock_, sleeper_, storage_);
  const std::string folder = folder_.toStdString();
  services.platform = [folder] { return PlatformInfo{"Linux", folder, folder}; };
  services.open_url = [this](const QUrl& url) {
    const std::lock_guard lock(opened_mutex_);
    opened_.push_back(url);
  };
  services.poll_period = std::chrono::milliseconds(2000);
  services.debug = false;
  services.kept_logins = &keyring_;
  services.notifier = &notifier_;
  services.launcher = &launcher_;
  app_ = std::make_unique<AppController>(std::move(services));
}

AppHarness::~AppHarness() {
  // Held waits are released first, then the controller goes while the service double still answers
  // and the recorders still exist.
  sleeper_.open();
  app_.reset();
  fake_.stop();
}

std::vector<QUrl> AppHarness::opened() const {
  const std::lock_guard lock(opened_mutex_);
  return opened_;
}

bool AppHarness::log_in_and_harvest() {
  // Each of the two waits below has its own 60-second limit; the second starts only if the first
  // succeeded.
  app_->changeRoute(NavigationRoute::for_tag("GetContent"));
  // Unlocking and the summary arrive together at the end of the harvest; then the posts'
  // pictures are saved in the background, which a test's own downloads should not meet.
  return QTest::qWaitFor(
             [this] {
               return !app_->navigation()->locked() &&
                      qobject_cast<SummaryModel*>(app_->page()) != nullptr;
             },
             60000) &&
         QTest::qWaitFor([this] { return !app_->background_busy(); }, 60000);
}

QQuickWindow* load_main_window(QQmlApplicationEngine& engine, AppController& app) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Initial properties only reach objects created by a later load, so this comes first.
  engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Main.qml")));
  if (engine.rootObjects().size() != 1) return nullptr;
  return qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

}  // namespace loomhaven::testing
