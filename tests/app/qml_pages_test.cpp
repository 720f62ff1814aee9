// Loads the window and every page offscreen and fails on any QML warning: a binding to a
// missing property, a type error, a picture that cannot load, a delegate without its role.
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "app_test_registry.h"
#include "views/list_placeholder_model.h"
#include "views/login_page_model.h"
#include "views/summary_model.h"

namespace loomhaven {

using testing::AppHarness;
using testing::quick_account;

namespace {

// Looks through the object tree and, since delegates made by a Repeater have a visual
// parent only, through the visual tree as well.
QObject* find_named(QObject* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  if (QObject* found = root->findChild<QObject*>(name, Qt::FindChildrenRecursively)) return found;
  QQuickItem* item = qobject_cast<QQuickItem*>(root);
  if (auto* window = qobject_cast<QQuickWindow*>(root)) item = window->contentItem();
  if (item) {
    for (QQuickItem* child : item->childItems()) {
      if (QObject* found = find_named(child, name)) return found;
    }
  }
  return nullptr;
}

QString text_of(QObject* object) {
  return object ? object->property("text").toString() : QString{};
}

bool press(QObject* root, const QString& name) {
  QObject* button = find_named(root, name);
  return button && button->property("enabled").toBool() &&
         QMetaObject::invokeMethod(button, "clicked");
}

// Shows one page file over a model in a window of its own and lets its pictures load.
class PageWindow {
 public:
  PageWindow(QQmlEngine& engine, const QString& file, QObject* model) {
    window_.resize(1000, 640);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Views/") + file));
    item_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(model)}})));
    if (!item_) qWarning() << component.errorString();
    if (item_) {
      item_->setParentItem(window_.contentItem());
      item_->setSize(QSizeF(1000, 640));
    }
    window_.show();
  }
  QQuickItem* item() const { return item_.get(); }

 private:
  QQuickWindow window_;
  std::unique_ptr<QQuickItem> item_;
};

}  // namespace

class QmlPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_window_through_a_whole_login() {
    AppHarness h(quick_account(60));
    AppController::set_instance(&h.app());
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Loomhaven/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window != nullptr);
    QCOMPARE(window->title(), QStringLiteral("Loomhaven v1.0.2 Powered by Pellwick"));
    QCOMPARE(window->minimumWidth(), 1200);
    QCOMPARE(window->minimumHeight(), 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    h.app().started();
    QTRY_VERIFY(text_of(find_named(window, "status_line")).endsWith("开始运行..."));
    QCOMPARE(text_of(find_named(window, "user_name")), QStringLiteral("Pellwick"));
    for (const char* tag : {"User", "Leave", "Friends", "Forward", "Other", "Pictures"}) {
      QVERIFY2(!find_named(window, tag)->property("enabled").toBool(), tag);
    }
    QVERIFY(find_named(window, "Github")->property("enabled").toBool());

    QVERIFY(press(window, "GetContent"));
    QTRY_VERIFY(find_named(window, "qr_status") != nullptr);
    QTRY_COMPARE(find_named(window, "qr_image")->property("status").toInt(), 1 /* Ready */);
    QTRY_VERIFY_WITH_TIMEOUT(find_named(window, "greeting_name") != nullptr, 60000);
    QTRY_COMPARE(text_of(find_named(window, "greeting_name")), QStringLiteral("小明"));
    QTRY_VERIFY(text_of(find_named(window, "quote")).startsWith("一言: "));
    QTRY_VERIFY(find_named(window, "User")->property("enabled").toBool());

    QVERIFY(press(window, "Logout"));
    QObject* dialog = find_named(window, "logout_dialog");
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->property("visible").toBool());
    h.app().handleClose(QStringLiteral("No"));
    QTRY_VERIFY(!dialog->property("visible").toBool());

    QVERIFY(press(window, "Pictures"));
    QTRY_VERIFY(text_of(find_named(window, "record_count")).startsWith("共 "));
    QVERIFY(press(window, "Logout"));
    h.app().handleClose(QStringLiteral("Yes"));
    QTRY_VERIFY(find_named(window, "qr_status") != nullptr);
    QTRY_COMPARE(text_of(find_named(window, "user_name")), QStringLiteral("Pellwick"));
    h.app().shutdown();
  }

  void each_page_on_its_own() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppHarness h(quick_account(0));  // serves the pictures the pages load
    const Endpoints endpoints = Endpoints::all_at(h.fake().origin());

    LoginPageModel login(QUrl(QString::fromStdString(endpoints.loading_animation)));
    PageWindow qr_view(engine, QStringLiteral("LoginPage.qml"), &login);
    QVERIFY(qr_view.item() != nullptr);
    QTest::qWait(50);
    login.show_progress_view();
    login.set_progress_text(QStringLiteral("获取空间消息列表中..."));
    login.set_progress(0.5);
    QTest::qWait(100);
    login.clear();
    QTest::qWait(20);

    SummaryValues values;
    values.username = "小明";
    values.avatar_url = endpoints.avatar_url("10001");
    values.posts = 12;
    values.earliest_time = "2015-03-04 12:34:00";
    values.earliest_content = std::string(400, 'x') + " <b>不是标签</b> & 更多";
    values.top_person = "Tom & Jerry";
    for (int i = 1; i <= 10; ++i) {
      values.ranking.push_back(
          RankingRow{std::to_string(i) + ".", endpoints.avatar_url(std::to_string(i)),
                     "@友" + std::to_string(i) + " 交互" + std::to_string(i) + "次"});
    }
    SummaryModel summary(values);
    PageWindow summary_view(engine, QStringLiteral("SummaryPage.qml"), &summary);
    QVERIFY(summary_view.item() != nullptr);
    summary.set_quote(Quote{"q", "s"});
    QTest::qWait(300);

    SummaryModel empty(SummaryValues{});
    PageWindow empty_view(engine, QStringLiteral("SummaryPage.qml"), &empty);
    QVERIFY(empty_view.item() != nullptr);

    ListPlaceholderModel list(QStringLiteral("说说列表"), 3);
    PageWindow list_view(engine, QStringLiteral("ListPlaceholderPage.qml"), &list);
    QVERIFY(list_view.item() != nullptr);
    QCOMPARE(text_of(find_named(list_view.item(), "record_count")), QStringLiteral("共 3 条记录"));
    QTest::qWait(50);
  }
};

LOOMHAVEN_APP_SUITE(QmlPagesTest);

}  // namespace loomhaven

#include "qml_pages_test.moc"
