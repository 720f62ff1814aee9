// A login's harvest in the window against the service double, on an account that already
// has an archive: the progress view says whether it resumes or updates, shows a busy
// service's wait with the time the harvest goes on, and its cancel button ends the harvest
// keeping every page that came, which the lists and the start page's card then show.
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app/app_controller.h"
#include "app_harness.h"
#include "harvest/harvest_events.h"
#include "qt_suites.h"
#include "views/login_page_model.h"
#include "views/qt_text.h"
#include "views/summary_model.h"

namespace loomhaven {

using namespace std::chrono_literals;
using testing::AppHarness;
using testing::quick_account;

namespace {

constexpr auto timeout = 20000;

// The first wait for a busy service is a minute (give or take a fifth) from the clock's
// 12:00:00; every shorter wait is a pause of the pacing or of the poller.
bool busy_wait(std::chrono::milliseconds duration) { return duration >= 30s; }
bool page_pause(std::chrono::milliseconds duration) { return duration == 1000ms; }

bool shows_first_busy_wait(const LoginPageModel& page) {
  static const QRegularExpression text(
      QStringLiteral("^服务繁忙，将于 12:0[01] 继续（第 1 次等待）$"));
  return text.match(page.waitText()).hasMatch();
}

std::size_t probe_requests(const fakeqzone::FakeQzone& fake) {
  std::size_t probes = 0;
  for (const auto& request : fake.requests_to(fake.feed_path())) {
    probes += request.query.find("&count=10&") != std::string::npos ? 1 : 0;
  }
  return probes;
}

void log_out(AppController& app) {
  app.changeRoute(NavigationRoute::for_tag("Logout"));
  app.handleClose(true);
}

// Logs out with every wait held, so that the login page that logout puts up cannot log in
// before the test has set the double up; returns that page. Its login goes on once the
// gate opens.
QPointer<LoginPageModel> log_out_held(AppHarness& h) {
  h.sleeper().close();
  log_out(h.app());
  return qobject_cast<LoginPageModel*>(h.app().page());
}

// The start page's card of the one archive under the base folder, once read again.
QString card(AppController& app, int role) {
  ArchiveListModel& archives = *app.archives();
  if (!QTest::qWaitFor([&archives] { return !archives.loading(); }, timeout)) return {};
  if (archives.rowCount() != 1) return QStringLiteral("%1 archives").arg(archives.rowCount());
  return archives.data(archives.index(0), role).toString();
}

QString posts_card_text(const SessionState& state) {
  return QStringLiteral("说说 %1 ·").arg(state.snapshot().user_says.size());
}

}  // namespace

class HarvestProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void an_update_tells_its_start_and_a_busy_wait_and_cancel_keeps_its_pages() {
    AppHarness h(quick_account(250));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());

    // 150 new items on top: the update's first page comes, its second meets a busy service.
    const QPointer<LoginPageModel> page = log_out_held(h);
    QVERIFY(page);
    h.fake().add_items_on_top(150);
    h.fake().set_busy_window(2, 1h);
    h.sleeper().close_at(busy_wait);
    h.sleeper().open();
    QTRY_COMPARE_WITH_TIMEOUT(page->modeText(), QStringLiteral("更新：已有 250 条，获取新内容"),
                              timeout);
    QTRY_VERIFY2_WITH_TIMEOUT(shows_first_busy_wait(*page), qPrintable(page->waitText()), timeout);
    QCOMPARE(page->progressText(), to_qstring(fetching_text));

    page->cancelHarvest();
    QVERIFY(page->cancelling());
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), timeout);
    QVERIFY(qobject_cast<SummaryModel*>(app.page()) != nullptr);
    QCOMPARE(h.state().all_messages.size(), std::size_t{350});
    QVERIFY(app.statusLine()->text().contains(QStringLiteral("[SUCCESS] 已取消获取")));

    // The start page's card shows what the archive holds now.
    const QString posts = posts_card_text(h.state());
    QVERIFY(log_out_held(h));
    QVERIFY2(card(app, ArchiveListModel::CountsRole).startsWith(posts), qPrintable(posts));
    QVERIFY(card(app, ArchiveListModel::LastUpdateRole).contains(QStringLiteral("中断")));

    // The next login goes on with the update: nothing is missing.
    h.fake().set_busy_window(1, 0ms);
    h.sleeper().open();
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), timeout);
    QCOMPARE(h.state().all_messages.size(), std::size_t{400});
    const QString all_posts = posts_card_text(h.state());
    QVERIFY(log_out_held(h));
    QVERIFY2(card(app, ArchiveListModel::CountsRole).startsWith(all_posts), qPrintable(all_posts));
  }

  void a_first_harvest_cancelled_part_way_is_resumed_at_the_next_login() {
    AppHarness h(quick_account(250));
    AppController& app = h.app();
    // A whole harvest first, to learn how many requests the probe makes for this feed;
    // then the archive goes, and the next login starts from nothing again.
    QVERIFY(h.log_in_and_harvest());
    const int probes = static_cast<int>(probe_requests(h.fake()));
    QVERIFY(probes > 0);
    QPointer<LoginPageModel> page = log_out_held(h);
    QVERIFY(page);
    QTRY_VERIFY(!app.archives()->loading());
    QVERIFY(QDir(h.folder() + QStringLiteral("/123456789")).removeRecursively());

    // The probe and the first page come; the second page meets a busy service.
    h.fake().set_busy_window(probes + 2, 1h);
    h.sleeper().close_at(busy_wait);
    h.sleeper().open();
    QTRY_VERIFY2_WITH_TIMEOUT(shows_first_busy_wait(*page), qPrintable(page->waitText()), timeout);
    // A first harvest shows the flow it always did.
    QCOMPARE(page->modeText(), QString());
    page->cancelHarvest();
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), timeout);
    QCOMPARE(h.state().all_messages.size(), std::size_t{100});

    page = log_out_held(h);
    QVERIFY(page);
    h.fake().set_busy_window(1, 0ms);
    h.sleeper().close_at(page_pause);
    h.sleeper().open();
    QTRY_COMPARE_WITH_TIMEOUT(page->modeText(), QStringLiteral("继续上次的获取：已有 100 条"),
                              timeout);
    h.sleeper().open();
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), timeout);
    QCOMPARE(h.state().all_messages.size(), std::size_t{250});
  }
};

LOOMHAVEN_QT_SUITE(HarvestProgressTest);

}  // namespace loomhaven

#include "harvest_progress_test.moc"
