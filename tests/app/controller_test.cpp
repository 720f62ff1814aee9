// The window's logic against the service double: routes, logout, the login's threads, and
// what happens to a login's work when the user logs out, navigates away or closes.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include "app/app_controller.h"
#include "app_harness.h"
#include "qt_suites.h"
#include "views/login_page_model.h"
#include "views/paginated_container.h"
#include "views/summary_model.h"

namespace loomhaven {

using testing::AppHarness;
using testing::quick_account;

namespace {

std::size_t requests_ending(fakeqzone::FakeQzone& fake, std::string_view tail) {
  std::size_t count = 0;
  for (const auto& request : fake.requests()) {
    if (request.path.ends_with(tail)) ++count;
  }
  return count;
}

// The page shown when it is a login page; null once another page has taken its place, so
// that a condition on it fails rather than read a page that is gone.
LoginPageModel* login_page(AppController& app) { return qobject_cast<LoginPageModel*>(app.page()); }

bool shows_progress(AppController& app) {
  const LoginPageModel* page = login_page(app);
  return page != nullptr && page->progressView();
}

// Holds the login's harvest at its first pause (a step of the probe): begun, its progress
// view up, and unable to end before the test opens the gate.
void hold_the_harvest(AppHarness& h) {
  h.sleeper().close_at(
      [](std::chrono::milliseconds wait) { return wait == std::chrono::seconds(1); });
}

}  // namespace

class ControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void starts_locked_with_the_author_in_the_box() {
    AppHarness h(quick_account(0));
    AppController& app = h.app();
    QCOMPARE(app.title(), QStringLiteral("Loomhaven v1.0.2 Powered by Pellwick"));
    QVERIFY(app.page() == nullptr);
    QVERIFY(app.navigation()->locked());
    QCOMPARE(app.userInfo()->name(), QStringLiteral("Pellwick"));
    QCOMPARE(app.userInfo()->avatarUrl(), QString::fromStdString(h.fake().origin() + "/logo.png"));

    app.started();
    QTRY_VERIFY(app.statusLine()->text().endsWith(QStringLiteral("- [SUCCESS] 开始运行...")));
    QCOMPARE(app.statusLine()->colour(), QColor(0x4C, 0xAF, 0x50));

    // Locked buttons do nothing, whoever asks.
    app.changeRoute(NavigationRoute::for_tag("User"));
    app.changeRoute(NavigationRoute::for_tag("Pictures"));
    QVERIFY(app.page() == nullptr);
  }

  void a_login_harvests_and_unlocks() {
    AppHarness h(quick_account(120));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());

    QCOMPARE(app.userInfo()->name(), QStringLiteral("小明"));
    QCOMPARE(app.userInfo()->avatarUrl(),
             QString::fromStdString(h.fake().origin() + "/g?b=qq&nk=123456789&s=100"));
    QCOMPARE(h.storage().number("123456789_message_count"), std::optional<long long>(119));
    QCOMPARE(h.state().output_folder(), (h.folder() + "/123456789").toStdString());
    QVERIFY(QDir(h.folder() + "/123456789").exists());
    QCOMPARE(h.state().all_messages.size(), std::size_t{120});
    QTRY_VERIFY(app.statusLine()->text().endsWith(QStringLiteral("[SUCCESS] 获取成功！")));

    // Unlocked pages are built anew on every press, from the lists as they are now.
    app.changeRoute(NavigationRoute::for_tag("User"));
    auto* first = qobject_cast<PaginatedContainer*>(app.page());
    QVERIFY(first != nullptr);
    QCOMPARE(first->title(), QStringLiteral("说说列表"));
    QCOMPARE(first->records()->size(), h.state().user_says.size());
    QVERIFY(!first->records()->empty());
    QPointer<QObject> first_page(first);
    {
      const std::lock_guard lock(h.state().mutex);
      h.state().user_says.pop_back();
    }
    app.changeRoute(NavigationRoute::for_tag("User"));
    auto* second = qobject_cast<PaginatedContainer*>(app.page());
    QVERIFY(second != nullptr && second != first_page.data());
    QCOMPARE(second->records()->size(), h.state().user_says.size());
    QTRY_VERIFY(first_page.isNull());

    app.changeRoute(NavigationRoute::for_tag("Friends"));
    auto* friends = qobject_cast<PaginatedContainer*>(app.page());
    QVERIFY(friends != nullptr);
    QCOMPARE(friends->title(), QStringLiteral("好友列表"));
    QCOMPARE(friends->records()->size(), h.state().friends.size());
  }

  void a_later_login_updates_the_same_archive_with_only_what_is_new() {
    AppHarness h(quick_account(120));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());
    QVERIFY(QFile::exists(h.folder() + "/123456789/archive.sqlite"));

    app.changeRoute(NavigationRoute::for_tag("Logout"));
    app.handleClose(true);
    h.fake().add_items_on_top(5);
    h.fake().clear_requests();
    QVERIFY(h.log_in_and_harvest());
    // No probe: one page brought the new items, and the lists hold everything.
    std::size_t probes = 0, pages = 0;
    for (const auto& request : h.fake().requests_to(h.fake().feed_path())) {
      probes += request.query.find("&count=10&") != std::string::npos;
      pages += request.query.find("&count=100&") != std::string::npos;
    }
    QCOMPARE(probes, std::size_t{0});
    QCOMPARE(pages, std::size_t{1});
    QCOMPARE(h.state().all_messages.size(), std::size_t{125});
    QTRY_VERIFY(app.statusLine()->text().endsWith(QStringLiteral("[SUCCESS] 获取成功！")));
  }

  void an_archive_held_by_another_program_is_reported_and_left_alone() {
    AppHarness h(quick_account(30));
    AppController& app = h.app();
    const QString file = h.folder() + "/123456789/archive.sqlite";
    QVERIFY(QDir().mkpath(h.folder() + "/123456789"));
    QProcess holder;
    holder.start(QStringLiteral(LOOMHAVEN_ARCHIVE_CHILD), {QStringLiteral("hold"), file});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QTRY_VERIFY_WITH_TIMEOUT(
        app.statusLine()->text().contains(QStringLiteral("[ERROR] 存档正被另一个程序使用")), 20000);
    // No harvest: nothing asked of the feed, the navigation stays locked.
    QCOMPARE(h.fake().requests_to(h.fake().feed_path()).size(), std::size_t{0});
    QVERIFY(app.navigation()->locked());
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);
  }

  void logged_in_get_content_shows_the_summary_without_a_new_code() {
    AppHarness h(quick_account(30));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());
    const std::size_t codes = requests_ending(h.fake(), "/ptqrshow");
    const std::size_t polls = requests_ending(h.fake(), "/ptqrlogin");

    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    auto* summary = qobject_cast<SummaryModel*>(app.page());
    QVERIFY(summary != nullptr);
    QCOMPARE(summary->posts(), int(h.state().user_says.size()));
    QTRY_VERIFY(summary->quoteText().startsWith(QStringLiteral("一言: ")));
    QCOMPARE(requests_ending(h.fake(), "/ptqrshow"), codes);
    QCOMPARE(requests_ending(h.fake(), "/ptqrlogin"), polls);
  }

  void logout_asks_first_then_starts_over() {
    AppHarness h(quick_account(30));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());
    QObject* summary = app.page();
    const std::string folder = h.state().output_folder();
    const std::weak_ptr<LoginScope> old_scope = app.scope();

    app.changeRoute(NavigationRoute::for_tag("Logout"));
    QVERIFY(app.logoutDialogOpen());
    QCOMPARE(app.page(), summary);

    app.handleClose(false);
    QVERIFY(!app.logoutDialogOpen());
    QCOMPARE(app.page(), summary);
    QVERIFY(!app.navigation()->locked());
    QCOMPARE(app.userInfo()->name(), QStringLiteral("小明"));
    QVERIFY(app.scope()->session.has_user_cookies());

    // Nobody scans the code of the page that logout puts up: nothing else may replace it.
    h.fake().set_qr(fakeqzone::QrState::success, 1000000);
    QSignalSpy login_pages(app.pages(), &PageHost::loginPageShown);
    QSignalSpy summaries(app.pages(), &PageHost::summaryShown);
    app.changeRoute(NavigationRoute::for_tag("Logout"));
    app.handleClose(true);
    QVERIFY(!app.logoutDialogOpen());
    const QPointer<LoginPageModel> fresh = login_page(app);
    QVERIFY(fresh != nullptr);
    QVERIFY(app.navigation()->locked());
    QCOMPARE(app.userInfo()->name(), QStringLiteral("Pellwick"));
    QCOMPARE(app.userInfo()->avatarUrl(), QString::fromStdString(h.fake().origin() + "/logo.png"));
    QVERIFY(!app.scope()->session.has_user_cookies());
    QVERIFY(h.state().all_messages.empty() && h.state().friends.empty());
    QVERIFY(h.state().login_user() == nullptr);
    // The output folder belongs to the process, not to the login.
    QCOMPARE(h.state().output_folder(), folder);
    // The old login let go of everything once its threads ended.
    QTRY_VERIFY(old_scope.expired());
    // The new page has its own code, and is still the one shown.
    QTRY_VERIFY(fresh && !fresh->qrSource().isEmpty());
    QCOMPARE(app.page(), static_cast<QObject*>(fresh.data()));
    QCOMPARE(login_pages.count(), 1);
    QCOMPARE(summaries.count(), 0);
  }

  void logout_during_a_harvest_leaves_the_next_login_untouched() {
    AppHarness h(quick_account(400));
    AppController& app = h.app();
    hold_the_harvest(h);
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QVERIFY(login_page(app) != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(shows_progress(app), 20000);
    QTRY_VERIFY(h.sleeper().blocked() > 0);
    const std::weak_ptr<LoginScope> old_scope = app.scope();
    const std::weak_ptr<SessionState> old_state = app.scope()->state;

    app.changeRoute(NavigationRoute::for_tag("Logout"));
    app.handleClose(true);
    const QPointer<LoginPageModel> fresh = login_page(app);
    QVERIFY(fresh != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(old_scope.expired(), 20000);
    QVERIFY(old_state.expired());

    // Nothing of the old harvest reached the new login: no lists, no unlock, no summary.
    // Its threads are gone; whatever they posted to the window is delivered now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(app.navigation()->locked());
    QCOMPARE(app.page(), static_cast<QObject*>(fresh.data()));
    QVERIFY(fresh && !fresh->progressView());
    QCOMPARE(app.userInfo()->name(), QStringLiteral("Pellwick"));
    const StateSnapshot now = app.scope()->state->snapshot();
    QVERIFY(now.all_messages.empty() && now.friends.empty() && now.user_says.empty());
    QVERIFY(!app.statusLine()->text().contains(QStringLiteral("获取成功")));
    QVERIFY(!app.statusLine()->text().contains(QStringLiteral("获取失败")));
  }

  void summary_opened_during_the_harvest_is_replaced_by_the_final_one() {
    AppHarness h(quick_account(250));
    AppController& app = h.app();
    hold_the_harvest(h);
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QTRY_VERIFY_WITH_TIMEOUT(shows_progress(app), 20000);
    QTRY_VERIFY(h.sleeper().blocked() > 0);

    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    auto* during = qobject_cast<SummaryModel*>(app.page());
    QVERIFY(during != nullptr);
    QCOMPARE(during->posts(), 0);
    QPointer<SummaryModel> during_page(during);

    h.sleeper().open();
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), 60000);
    QTRY_VERIFY(during_page.isNull());
    auto* after = qobject_cast<SummaryModel*>(app.page());
    QVERIFY(after != nullptr);
    QCOMPARE(after->posts(), int(h.state().user_says.size()));
    QVERIFY(after->posts() > 0);
  }

  // Lists that a harvest left in memory, with no archive behind them: searched by a scan,
  // and written whole, site included, by "全部导出".
  void a_harvest_is_searched_and_exported_whole() {
    AppHarness h(quick_account(150));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());
    app.changeRoute(NavigationRoute::for_tag("User"));
    auto* page = qobject_cast<PaginatedContainer*>(app.page());
    QVERIFY(page != nullptr);
    page->didMount();
    const std::vector<MessagePtr> says = h.state().snapshot().user_says;
    QVERIFY(!says.empty());
    // A long text and a one-character one, each against a plain reading of the list.
    const std::string whole = says.front()->content.value_or("");
    for (const std::string& text : {whole, std::string("天")}) {
      std::size_t expected = 0;
      for (const MessagePtr& m : says) {
        const bool in_comment = m->comment && m->comment->content &&
                                m->comment->content->find(text) != std::string::npos;
        if (m->content.value_or("").find(text) != std::string::npos || in_comment) ++expected;
      }
      QVERIFY(expected > 0);
      page->search()->apply(QString::fromStdString(text), {}, {}, 0);
      QTRY_VERIFY(!page->search()->busy());
      QCOMPARE(page->records()->size(), expected);
    }
    page->search()->clear();
    QCOMPARE(page->records()->size(), says.size());

    // Looked at elsewhere meanwhile: the desktop hears the same words as the status line.
    app.setWindowActive(false);
    app.exportEverything();
    QTRY_VERIFY_WITH_TIMEOUT(!app.exportAll()->running(), 30000);
    QTRY_VERIFY(app.statusLine()->text().contains(QStringLiteral("全部导出完成：")));
    QTRY_VERIFY(!h.notifier().shown().empty());
    QVERIFY(QString::fromStdString(h.notifier().shown().back())
                .startsWith(QStringLiteral("全部导出完成：")));
    const QString folder = h.folder() + QStringLiteral("/123456789/");
    QVERIFY(QFile::exists(folder + QStringLiteral("123456789_说说列表_data.html")));
    QVERIFY(QFile::exists(folder + QStringLiteral("123456789_好友列表_data.xlsx")));
    QVERIFY(QFile::exists(folder + QStringLiteral("site/index.html")));
  }

  void a_replaced_login_page_stops_polling() {
    AppHarness h(quick_account(0, 1000000));
    AppController& app = h.app();
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QTRY_VERIFY(requests_ending(h.fake(), "/ptqrlogin") >= 1);
    QCOMPARE(app.running_threads(), std::size_t{1});

    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QVERIFY(login_page(app) != nullptr);
    // Only the new page's poller is left, and it goes on polling.
    QTRY_COMPARE(app.running_threads(), std::size_t{1});
    const std::size_t polls = requests_ending(h.fake(), "/ptqrlogin");
    QTRY_VERIFY(requests_ending(h.fake(), "/ptqrlogin") > polls);
  }

  void update_status_completes_the_login_once_off_the_ui_thread() {
    AppHarness h(quick_account(20, 1));
    AppController& app = h.app();
    // The poller's first wait holds it after its first poll ("waiting").
    h.sleeper().close();
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    const QPointer<LoginPageModel> page = login_page(app);
    QVERIFY(page != nullptr);
    QTRY_VERIFY(h.sleeper().blocked() == 1);
    QCOMPARE(requests_ending(h.fake(), "/ptqrlogin"), std::size_t{1});

    // Two presses: the first poll completes the login; the harvest it starts waits at the gate.
    page->updateStatus();
    page->updateStatus();
    QTRY_VERIFY(app.scope()->session.has_user_cookies());
    QTRY_VERIFY(page && page->statusText() == QStringLiteral("二维码状态：已登录"));
    QTRY_VERIFY(page && page->progressView());
    h.sleeper().open();
    QTRY_VERIFY_WITH_TIMEOUT(!app.navigation()->locked(), 60000);
    QCOMPARE(requests_ending(h.fake(), "/check_sig"), std::size_t{1});
    QCOMPARE(requests_ending(h.fake(), "fcg_get_vipinfo_mobile"), std::size_t{1});
    QCOMPARE(h.state().all_messages.size(), std::size_t{20});
  }

  void refresh_fetches_a_new_code_and_resets_the_state() {
    AppHarness h(quick_account(0, 1000000));
    AppController& app = h.app();
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    LoginPageModel* page = login_page(app);
    QTRY_VERIFY(!page->qrSource().isEmpty());
    QTRY_COMPARE(page->statusText(), QStringLiteral("二维码状态：未失效"));
    // Hold the poller in its wait, so that only the refresh changes the page.
    h.sleeper().close();
    QTRY_COMPARE(h.sleeper().blocked(), 1);
    const std::size_t codes = requests_ending(h.fake(), "/ptqrshow");
    const std::optional<std::string> old_code = app.scope()->session.qrsig();

    page->refreshQrCode();
    QTRY_COMPARE(requests_ending(h.fake(), "/ptqrshow"), codes + 1);
    QTRY_COMPARE(page->statusText(), QStringLiteral("二维码状态：等待扫描"));
    const std::optional<std::string> new_code = app.scope()->session.qrsig();
    QVERIFY(new_code.has_value() && new_code != old_code);

    // The running poller goes on with the new code.
    h.sleeper().open();
    QTRY_COMPARE(page->statusText(), QStringLiteral("二维码状态：未失效"));
    const auto polls = h.fake().requests_to("/ptqrlogin");
    QCOMPARE(polls.back().cookies.at("qrsig"), *new_code);
  }

  void closing_during_a_stalled_request_ends_promptly() {
    AppHarness h(quick_account(50));
    AppController& app = h.app();
    // Every feed answer hangs far beyond the client's limits.
    h.fake().set_fault_delay(std::chrono::seconds(30));
    h.fake().set_feed_fault(fakeqzone::FeedFault::slow_headers);
    app.changeRoute(NavigationRoute::for_tag("GetContent"));
    QTRY_VERIFY_WITH_TIMEOUT(shows_progress(app), 20000);
    QTRY_VERIFY(requests_ending(h.fake(), "feeds2_html_pav_all") >= 1);

    QElapsedTimer timer;
    timer.start();
    app.shutdown();
    // Well under the 10-second read limit: the request was aborted, not waited out.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(app.running_threads(), std::size_t{0});
  }

  void links_open_only_when_they_are_web_addresses() {
    AppHarness h(quick_account(0));
    AppController& app = h.app();
    app.openLink(QStringLiteral("https://example.org/a?b=c"));
    app.openLink(QStringLiteral("http://example.org/"));
    app.openLink(QStringLiteral("file:///etc/passwd"));
    app.openLink(QStringLiteral("javascript:alert(1)"));
    app.openLink(QStringLiteral("smb://host/share"));
    app.openLink(QStringLiteral("https:///no-host"));
    app.openAuthorPage();
    const std::vector<QUrl> opened = h.opened();
    QCOMPARE(opened.size(), std::size_t{3});
    QCOMPARE(opened[0].toString(), QStringLiteral("https://example.org/a?b=c"));
    QCOMPARE(opened[1].toString(), QStringLiteral("http://example.org/"));
    QCOMPARE(opened[2].toString(), QString::fromStdString(h.fake().origin() + "/"));
  }
};

LOOMHAVEN_QT_SUITE(ControllerTest);

}  // namespace loomhaven

#include "controller_test.moc"
