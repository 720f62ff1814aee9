// The logout dialog in the window as a person meets it: its title, its question and its two
// buttons, each found by the label it shows; "No" changes nothing, "Yes" logs out.
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "views/login_page_model.h"
#include "views/summary_model.h"

namespace loomhaven {

using testing::button_reading;
using testing::click;
using testing::find_named;
using testing::shown_texts;
using testing::text_of;

namespace {

// Drives the main window with a harvested account behind it, opening the logout dialog by the
// navigation's button and answering it once with each button. The dialog is a popup, not an item
// in the page, so its content and footer are fetched through properties, and texts and buttons are
// then searched under those. Refusing comes first, because the checks after it compare page and
// lock with the state before the question, which confirming ends.
QQuickItem* item_of(QObject* popup, const char* part) {
  return popup->property(part).value<QQuickItem*>();
}

}  // namespace

class LogoutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void asks_first_and_only_yes_logs_out() {
    testing::AppHarness h(testing::quick_account(30));
    AppController& app = h.app();
    QVERIFY(h.log_in_and_harvest());
    // The login page that logout puts up is never scanned: nothing replaces it.
    h.fake().set_qr(fakeqzone::QrState::success, 1000000);
    // Declared after the harness, so the engine and its window are destroyed before the controller
    // they show.
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, app);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject* dialog = find_named(window, QStringLiteral("logout_dialog"));
    QVERIFY(dialog != nullptr);
    QVERIFY(!dialog->property("visible").toBool());
    // Kept to show later that refusing leaves this very page object in place, not a new one like
    // it.
    QObject* summary = app.page();
    QVERIFY(qobject_cast<SummaryModel*>(summary) != nullptr);

    // A click on the navigation's button, as it reads.
    const auto open_dialog = [&] {
      auto* logout = qobject_cast<QQuickItem*>(find_named(window, QStringLiteral("Logout")));
      if (logout == nullptr || text_of(logout) != QStringLiteral("退出当前账号登录")) return false;
      click(logout);
      // The opened property turns true only when the popup has finished appearing, so clicks and
      // position checks do not meet it halfway.
      return QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); });
    };

    QVERIFY(open_dialog());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("TIPS"));
    QVERIFY(dialog->property("modal").toBool());
    QCOMPARE(shown_texts(item_of(dialog, "contentItem")), QStringList{"确定要退出登录吗？"});
    QQuickItem* footer = item_of(dialog, "footer");
    QVERIFY(footer != nullptr);
    QCOMPARE(shown_texts(footer), (QStringList{"Yes", "No"}));
    QCOMPARE(footer->property("alignment").toInt(), int(Qt::AlignRight));
    QQuickItem* yes = button_reading(footer, QStringLiteral("Yes"));
    QQuickItem* no = button_reading(footer, QStringLiteral("No"));
    QVERIFY(yes != nullptr && no != nullptr);
    QVERIFY(yes->x() < no->x());
    // Text buttons.
    QVERIFY(yes->property("flat").toBool() && no->property("flat").toBool());
    // Only its buttons close it.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(dialog->property("visible").toBool());

    click(no);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!app.logoutDialogOpen());
    QCOMPARE(app.page(), summary);
    QVERIFY(!app.navigation()->locked());
    QCOMPARE(text_of(find_named(window, QStringLiteral("user_name"))), QStringLiteral("小明"));

    QVERIFY(open_dialog());
    yes = button_reading(item_of(dialog, "footer"), QStringLiteral("Yes"));
    QVERIFY(yes != nullptr);
    click(yes);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The page and the lock must have changed by the time the dialog has gone; the name in the
    // window is given time to follow.
    QVERIFY(qobject_cast<LoginPageModel*>(app.page()) != nullptr);
    QVERIFY(app.navigation()->locked());
    QTRY_COMPARE(text_of(find_named(window, QStringLiteral("user_name"))),
                 QStringLiteral("Pellwick"));
    // Waits until the window has really built the login page, so that shutdown does not come in
    // the middle of it.
    QTRY_VERIFY(find_named(window, QStringLiteral("qr_status")) != nullptr);
    app.shutdown();
  }
};

LOOMHAVEN_QT_SUITE(LogoutDialogTest);

}  // namespace loomhaven

#include "logout_dialog_test.moc"
