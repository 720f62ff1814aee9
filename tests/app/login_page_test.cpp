// The login page as a person reads it: the words of the code's view and of the progress
// view, and each button found by the label it shows doing what that label says.
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "views/login_page_model.h"

namespace loomhaven {

using testing::button_reading;
using testing::click;
using testing::PageWindow;
using testing::shown_texts;

// Shows LoginPage.qml by itself, bound to a LoginPageModel that the test holds in place of the
// application. Data runs both ways: setters on the model change what the page shows, and clicks
// come back as the model's callbacks, which the tests count. The model is declared before the
// engine and the window, so the page is destroyed before the model it reads. One harness, made
// before the first test and dropped after the last, answers for the loading animation; its address
// is valid only while that harness lives. A Qt warning in a test fails it.
class LoginPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::AppHarness> harness_;  // serves the loading animation
  QUrl loading_animation_;

 private slots:
  void initTestCase() {
    harness_ = std::make_unique<testing::AppHarness>(testing::quick_account(0));
    // The fake's origin is known only once the harness stands, so the address is built here and
    // not in the member's initializer.
    loading_animation_ = QUrl(
        QString::fromStdString(Endpoints::all_at(harness_->fake().origin()).loading_animation));
  }
  void cleanupTestCase() { harness_.reset(); }
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_code_view_reads_as_written_and_its_buttons_do_what_they_say() {
    LoginPageModel model(loading_animation_);
    int refreshes = 0;
    int updates = 0;
    model.on_refresh = [&refreshes] { ++refreshes; };
    model.on_update = [&updates] { ++updates; };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("LoginPage.qml"), &model);
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));

    // Compares the whole list in order, so a text that is added, lost or moved fails too.
    QCOMPARE(shown_texts(view.item()),
             (QStringList{"请使用手机QQ扫码登录", "二维码状态：等待扫描", "刷新二维码", "更新状态",
                          "记住登录（保存在系统钥匙串中）"}));
    // Off until ticked, and not even tickable until a keyring is known to be there.
    QObject* remember = testing::find_named(view.item(), "remember_login");
    QVERIFY(remember != nullptr);
    QVERIFY(!remember->property("checked").toBool());
    QVERIFY(!remember->property("enabled").toBool());
    model.set_remember_available(true, {});
    QVERIFY(remember->property("enabled").toBool());
    // Ticked through the window and read back from the model, which checks the way from page to
    // model.
    click(qobject_cast<QQuickItem*>(remember));
    QVERIFY(model.remember());
    model.set_notice(QStringLiteral("登录已过期，请重新扫码登录"));
    QCOMPARE(shown_texts(view.item()).first(), QStringLiteral("登录已过期，请重新扫码登录"));
    model.set_notice({});
    auto* code = qobject_cast<QQuickItem*>(testing::find_named(view.item(), "qr_image"));
    QVERIFY(code != nullptr && code->isVisible());
    QCOMPARE(code->size(), QSizeF(200, 200));

    QQuickItem* refresh = button_reading(view.item(), QStringLiteral("刷新二维码"));
    QVERIFY(refresh != nullptr);
    click(refresh);
    // Both counters are checked after each click, so buttons wired the wrong way round would be
    // noticed.
    QCOMPARE(refreshes, 1);
    QCOMPARE(updates, 0);
    QQuickItem* update = button_reading(view.item(), QStringLiteral("更新状态"));
    QVERIFY(update != nullptr);
    click(update);
    QCOMPARE(refreshes, 1);
    QCOMPARE(updates, 1);

    // The state's words take the place of the first ones.
    model.set_qr_state(QrState::scanning);
    QCOMPARE(shown_texts(view.item()).at(1), QStringLiteral("二维码状态：认证中"));
  }

  void the_progress_view_reads_as_written_and_cancels_once() {
    LoginPageModel model(loading_animation_);
    int cancels = 0;
    model.on_cancel = [&cancels] { ++cancels; };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("LoginPage.qml"), &model);
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));

    model.show_progress_view();
    QCOMPARE(shown_texts(view.item()), (QStringList{"获取空间消息中...", "取消获取"}));
    QVERIFY(testing::find_named(view.item(), "login_progress")->property("visible").toBool());
    // The picture loads over HTTP after the view has changed, so its status is awaited while the
    // texts are compared at once.
    QTRY_COMPARE(testing::find_named(view.item(), "login_pic")->property("status").toInt(),
                 1 /* Ready */);
    // What a resume starts from shows under the progress text while it has any.
    model.set_mode_text(QStringLiteral("继续上次的获取：已有 100 条"));
    QCOMPARE(shown_texts(view.item()),
             (QStringList{"获取空间消息中...", "继续上次的获取：已有 100 条", "取消获取"}));

    QQuickItem* cancel = button_reading(view.item(), QStringLiteral("取消获取"));
    QVERIFY(cancel != nullptr);
    click(cancel);
    QCOMPARE(cancels, 1);
    // The label has changed with the first click, so the button is looked up anew; clicking it
    // while disabled must leave the count at 1.
    QQuickItem* cancelling = button_reading(view.item(), QStringLiteral("正在取消..."));
    QVERIFY(cancelling != nullptr);
    QVERIFY(!cancelling->isEnabled());
    click(cancelling);
    QCOMPARE(cancels, 1);
  }
};

LOOMHAVEN_QT_SUITE(LoginPageTest);

}  // namespace loomhaven

#include "login_page_test.moc"
