// The window with the desktop around it: "记住登录" keeps the login in the keyring and
// logout forgets it; a start page card with a kept login updates without a QR code, or
// asks for one when the login has expired; the launcher follows the harvest, and the
// desktop is told of its end while the window is in the background.
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "desktop/kept_login_marker.h"
#include "qt_suites.h"
#include "views/archive_list_model.h"
#include "views/login_page_model.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

const std::string uin = "123456789";

LoginPageModel* login_page(AppController& app) { return qobject_cast<LoginPageModel*>(app.page()); }

bool summary_shown(AppController& app) {
  return !app.navigation()->locked() && qobject_cast<SummaryModel*>(app.page()) != nullptr;
}

std::filesystem::path account_folder(testing::AppHarness& h) {
  return std::filesystem::path(h.folder().toStdString()) / uin;
}

// The start page's cards read again, and the account's card once it is there.
int card_of_account(AppController& app) {
  app.load_archives();
  ArchiveListModel* cards = app.archives();
  if (!QTest::qWaitFor([cards] { return !cards->loading() && cards->rowCount() == 1; }, 10000)) {
    return -1;
  }
  return 0;
}

// An account harvested once, with its login kept as "记住登录" keeps it; its card's row, or -1.
int harvested_with_kept_login(testing::AppHarness& h) {
  if (!h.log_in_and_harvest()) return -1;
  h.keyring().store(uin, h.fake().login_cookies());
  desktop::set_kept_login_marker(account_folder(h), true);
  return card_of_account(h.app());
}

}  // namespace

class KeptLoginWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void remember_keeps_the_login_and_logout_forgets_it() {
    testing::AppHarness h(testing::quick_account(30));
    // The poller waits at the gate until the box is ticked.
    h.sleeper().close();
    h.app().changeRoute(NavigationRoute::for_tag("GetContent"));
    LoginPageModel* page = login_page(h.app());
    QVERIFY(page != nullptr);
    QVERIFY(!page->remember());
    QTRY_VERIFY(page->rememberAvailable());
    page->setRemember(true);
    h.sleeper().open();
    QTRY_VERIFY_WITH_TIMEOUT(summary_shown(h.app()), 60000);

    QVERIFY(h.keyring().load(uin) == std::optional(h.fake().login_cookies()));
    QVERIFY(desktop::has_kept_login_marker(account_folder(h)));

    h.app().logout();
    QTRY_VERIFY(!h.keyring().holds(uin));
    QTRY_VERIFY(!desktop::has_kept_login_marker(account_folder(h)));
  }

  void without_a_keyring_the_box_is_off_and_says_why() {
    testing::AppHarness h(testing::quick_account(0));
    h.keyring().set_available(false);
    h.sleeper().close();
    h.app().changeRoute(NavigationRoute::for_tag("GetContent"));
    LoginPageModel* page = login_page(h.app());
    QVERIFY(page != nullptr);
    QTRY_COMPARE(page->rememberReason(), QStringLiteral("测试中没有钥匙串"));
    QVERIFY(!page->rememberAvailable());
    page->setRemember(true);
    QVERIFY(!page->remember());
    h.sleeper().open();
  }

  void a_card_with_a_kept_login_updates_without_a_qr_code() {
    testing::AppHarness h(testing::quick_account(30));
    const int card = harvested_with_kept_login(h);
    QVERIFY(card >= 0);
    const QModelIndex index = h.app().archives()->index(card);
    QVERIFY(h.app().archives()->data(index, ArchiveListModel::KeptLoginRole).toBool());

    h.fake().add_items_on_top(3);
    h.fake().clear_requests();
    h.app().setWindowActive(false);
    h.app().archives()->update(card);
    QTRY_VERIFY_WITH_TIMEOUT(summary_shown(h.app()), 60000);
    QVERIFY(h.fake().requests_to("/ptqrshow").empty());
    QTRY_VERIFY(!h.notifier().shown().empty());
    QCOMPARE(h.notifier().shown().back(), std::string{"备份完成：新增 3 条，共 33 条"});
    QVERIFY2(h.keyring().holds(uin), "a login that served stays kept");
  }

  void a_card_whose_login_expired_asks_for_a_qr_login_and_forgets_it() {
    testing::AppHarness h(testing::quick_account(10));
    const int card = harvested_with_kept_login(h);
    QVERIFY(card >= 0);

    h.fake().set_logged_out_after(0);
    h.fake().clear_requests();
    h.app().archives()->update(card);
    QTRY_VERIFY(login_page(h.app()) != nullptr &&
                login_page(h.app())->notice() == QStringLiteral("登录已过期，请重新扫码登录"));
    QTRY_VERIFY(!login_page(h.app())->qrSource().isEmpty());
    QVERIFY(!h.keyring().holds(uin));
    QVERIFY(!desktop::has_kept_login_marker(account_folder(h)));
    QVERIFY(h.fake().requests_to(h.fake().feed_path()).empty());
  }

  void the_launcher_follows_the_harvest_and_the_desktop_hears_its_end_in_the_background() {
    testing::AppHarness h(testing::quick_account(250));
    QVERIFY(h.log_in_and_harvest());
    // The window was active: the harvest's end was not told.
    QVERIFY(h.notifier().shown().empty());
    const std::vector<double> told = h.launcher().told();
    QVERIFY(told.size() >= 3);
    QCOMPARE(told.back(), -1.0);
    for (std::size_t i = 1; i + 1 < told.size(); ++i) QVERIFY(told[i] >= told[i - 1]);
    QCOMPARE(told[told.size() - 2], 1.0);
  }
};

LOOMHAVEN_QT_SUITE(KeptLoginWindowTest);

}  // namespace loomhaven

#include "kept_login_window_test.moc"
