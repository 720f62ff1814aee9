// Loads the window and every page offscreen and fails on any QML warning: a binding to a
// missing property, a type error, a picture that cannot load, a delegate without its role.
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "record_fixtures.h"
#include "support/recording_sinks.h"
#include "views/login_page_model.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/qt_text.h"
#include "views/summary_model.h"

namespace loomhaven {

using testing::AppHarness;
using testing::quick_account;

using testing::find_named;
using testing::PageWindow;
using testing::press;
using testing::text_of;

class QmlPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Set before each test function, because Qt Test drops the patterns when a function ends.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_window_through_a_whole_login() {
    // Declared before the engine, so the window and its bindings are destroyed while the app they
    // refer to still exists.
    AppHarness h(quick_account(60));
    h.app().load_announcement();
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, h.app());
    QVERIFY(window != nullptr);
    QCOMPARE(window->title(), QStringLiteral("Loomhaven v1.0.2 Powered by Pellwick"));
    QCOMPARE(window->minimumWidth(), 1200);
    QCOMPARE(window->minimumHeight(), 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    h.app().started();
    // Only the end is compared, since the line begins with the time and the type of the report.
    QTRY_VERIFY(text_of(find_named(window, "status_line")).endsWith("开始运行..."));
    QCOMPARE(text_of(find_named(window, "user_name")), QStringLiteral("Pellwick"));
    // These pages show harvested data, so their buttons stay disabled until a login has brought
    // some.
    for (const char* tag : {"User", "Leave", "Friends", "Forward", "Other", "Pictures"}) {
      QVERIFY2(!find_named(window, tag)->property("enabled").toBool(), tag);
    }
    QVERIFY(find_named(window, "Github")->property("enabled").toBool());

    QVERIFY(press(window, "GetContent"));
    QTRY_VERIFY(find_named(window, "qr_status") != nullptr);
    // A status of 1 is Image.Ready: the code has been loaded and decoded, not merely given a
    // source.
    QTRY_COMPARE(find_named(window, "qr_image")->property("status").toInt(), 1 /* Ready */);
    // The greeting appears only after the login and the harvest have run through, which may take
    // longer than the five seconds these macros wait by default.
    QTRY_VERIFY_WITH_TIMEOUT(find_named(window, "greeting_name") != nullptr, 60000);
    QTRY_COMPARE(text_of(find_named(window, "greeting_name")), QStringLiteral("小明"));
    QTRY_VERIFY(text_of(find_named(window, "quote")).startsWith("一言: "));
    QTRY_VERIFY(find_named(window, "User")->property("enabled").toBool());

    QVERIFY(press(window, "Logout"));
    // The dialog is looked up once and used again for the second logout further down, so the
    // window has to keep the same object between the two.
    QObject* dialog = find_named(window, "logout_dialog");
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->property("visible").toBool());
    // The answer is the button pressed, not its label.
    QVERIFY(press(window, "logout_no"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The session still holds its cookies, so answering no has left the user logged in.
    QVERIFY(h.app().scope()->session.has_user_cookies());

    // Every list page and the wall, over what the harvest left.
    const StateSnapshot state = h.state().snapshot();
    // Each name serves twice, as the button to press and as the key of the result list. The sizes
    // come from one snapshot, taken after the harvest, and give the expected page counts.
    const std::vector<std::pair<const char*, std::size_t>> lists{{"User", state.user_says.size()},
                                                                 {"Leave", state.leaves.size()},
                                                                 {"Friends", state.friends.size()},
                                                                 {"Forward", state.forward.size()},
                                                                 {"Other", state.other.size()}};
    for (const auto& [tag, size] : lists) {
      QVERIFY2(press(window, tag), tag);
      const ResultList* list = find_result_list(tag);
      QTRY_COMPARE(text_of(find_named(window, "list_title")), to_qstring(list->title));
      // Division rounded up: 11 records at 5 to a page give (11 + 4) / 5 = 3 pages. An empty list
      // gives 0, which reads "Page 1 of 0".
      const auto pages = (size + std::size_t(list->page_size) - 1) / std::size_t(list->page_size);
      QTRY_COMPARE(text_of(find_named(window, "page_info")),
                   QStringLiteral("Page 1 of %1").arg(pages));
      // Waits for this page's pictures before the next one replaces it, so a picture that fails to
      // load is noticed here.
      QTRY_VERIFY(testing::pictures_settled(window->contentItem()));
    }
    // An export chosen in the menu of a list page writes its file.
    QVERIFY(press(window, "User"));
    QTRY_COMPARE(text_of(find_named(window, "list_title")), QStringLiteral("说说列表"));
    // The page it replaced goes at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(press(window, "export_button"));
    // Held by a QPointer because the menu may be deleted along with its page; a plain pointer
    // would then dangle.
    const QPointer<QObject> menu = find_named(window, "export_menu");
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->property("opened").toBool());
    QCOMPARE(menu->property("count").toInt(), 4);
    QQuickItem* json_item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, json_item), Q_ARG(int, 0));
    QVERIFY(json_item != nullptr);
    QCOMPARE(text_of(json_item), QStringLiteral("导出为JSON"));
    // Emitting the signal directly runs the export but does not close the menu as a click would,
    // so it is closed by hand below.
    QMetaObject::invokeMethod(json_item, "triggered");
    // The path is made of the account number as folder, then the number again and the list's title
    // in the file name.
    const QString json = h.folder() + QStringLiteral("/123456789/123456789_说说列表_data.json");
    QTRY_VERIFY(QFile::exists(json));
    // The export button must be usable again before the test goes on to another page.
    QTRY_VERIFY(find_named(window, "export_button")->property("enabled").toBool());
    QMetaObject::invokeMethod(menu, "close");
    QVERIFY(press(window, "Friends"));
    QTRY_COMPARE(text_of(find_named(window, "list_title")), QStringLiteral("好友列表"));
    // Looks the menu up anew on every poll, since switching pages replaces it. Without a menu it
    // gives -1, which can never equal an expected count.
    const auto menu_items = [&] {
      QObject* found = find_named(window, "export_menu");
      return found ? found->property("count").toInt() : -1;
    };
    // The friends list offers three export choices where the message list had four.
    QTRY_COMPARE(menu_items(), 3);
    QVERIFY(press(window, "Pictures"));
    QTRY_VERIFY(find_named(window, "picture_grid") != nullptr);
    QTRY_VERIFY(find_named(window, "picture_grid")->property("count").toInt() > 0);
    QTRY_VERIFY(testing::pictures_settled(window->contentItem()));
    QVERIFY(press(window, "Logout"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(press(window, "logout_yes"));
    // Answering yes brings back the login page, and the name returns to the one shown before
    // login.
    QTRY_VERIFY(find_named(window, "qr_status") != nullptr);
    QTRY_COMPARE(text_of(find_named(window, "user_name")), QStringLiteral("Pellwick"));
    // Shuts the app down while the window, the engine and the harness are all still there.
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
    QVERIFY(QTest::qWaitForWindowExposed(&qr_view.window()));
    login.show_progress_view();
    login.set_progress_text(QStringLiteral("获取空间消息列表中..."));
    login.set_progress(0.5);
    QTRY_VERIFY(find_named(qr_view.item(), "login_pic")->property("status").toInt() == 1);
    login.clear();
    QTRY_VERIFY(!find_named(qr_view.item(), "login_text")->property("visible").toBool());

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
    QTRY_COMPARE(text_of(find_named(summary_view.item(), "quote")),
                 QStringLiteral("一言: q\n出自: s"));
    QTRY_VERIFY(testing::pictures_settled(summary_view.item()));

    SummaryModel empty(SummaryValues{});
    PageWindow empty_view(engine, QStringLiteral("SummaryPage.qml"), &empty);
    QVERIFY(empty_view.item() != nullptr);

    testing::RecordingStatus status;
    const std::string picture = h.fake().origin() + "/pic/1.jpg";
    const std::string long_text(500, 'w');
    PaginatedContainer messages(
        testing::list_of(7, CardKind::message, "其他列表"),
        testing::message_records({{"<b>有图</b>有评论", picture, 1, true, "<img src=x>评论"},
                                  {long_text + " 无图", std::nullopt, 2},
                                  {"无作者", picture, 3, false},
                                  {"空评论", std::nullopt, 4, true, ""},
                                  {"第五条", picture, 5}},
                                 endpoints),
        status, endpoints.placeholder_avatar);
    PageWindow messages_view(engine, QStringLiteral("ListPage.qml"), &messages);
    QVERIFY(messages_view.item() != nullptr);
    QCOMPARE(text_of(find_named(messages_view.item(), "page_info")), QStringLiteral("Page 1 of 1"));
    QTRY_COMPARE(testing::find_all_named(messages_view.item(), "message_card").size(), 5);
    // Texts from the service are shown as written, never read as markup.
    for (const char* name : {"message_content", "message_comment"}) {
      for (QQuickItem* label : testing::find_all_named(messages_view.item(), name)) {
        QCOMPARE(label->property("textFormat").toInt(), 0 /* Text.PlainText */);
      }
    }
    QCOMPARE(testing::find_all_named(messages_view.item(), "picture").size(), 3);
    QTRY_VERIFY(testing::pictures_settled(messages_view.item()));

    PaginatedContainer people(*find_result_list("Friends"), testing::user_records(5, endpoints),
                              status, endpoints.placeholder_avatar);
    PageWindow people_view(engine, QStringLiteral("ListPage.qml"), &people);
    QTRY_COMPARE(testing::find_all_named(people_view.item(), "user_card").size(), 4);
    QVERIFY(press(people_view.item(), "next_page"));
    QTRY_COMPARE(testing::find_all_named(people_view.item(), "user_card").size(), 1);
    QCOMPARE(text_of(find_named(people_view.item(), "page_info")), QStringLiteral("Page 2 of 2"));

    PaginatedContainer nothing(*find_result_list("Forward"), testing::message_records({}), status,
                               endpoints.placeholder_avatar);
    PageWindow nothing_view(engine, QStringLiteral("ListPage.qml"), &nothing);
    QVERIFY(find_named(nothing_view.item(), "no_more_data")->property("visible").toBool());
    QCOMPARE(text_of(find_named(nothing_view.item(), "page_info")), QStringLiteral("Page 1 of 0"));

    std::vector<MessagePtr> all;
    for (int i = 0; i < 30; ++i) {
      all.push_back(testing::make_message(
          {"m", h.fake().origin() + "/pic/" + std::to_string(i) + ".jpg", i % 60}, endpoints));
    }
    PictureWallModel wall(testing::wall_of(all));
    PageWindow wall_view(engine, QStringLiteral("PictureWallPage.qml"), &wall);
    QVERIFY(wall_view.item() != nullptr);
    QVERIFY(!find_named(wall_view.item(), "no_pictures")->property("visible").toBool());
    QTRY_VERIFY(testing::find_all_named(wall_view.item(), "picture").size() > 0);
    QTRY_VERIFY(testing::pictures_settled(wall_view.item()));
    PictureWallModel no_pictures(testing::wall_of({testing::make_message({"m"}, endpoints)}));
    PageWindow no_pictures_view(engine, QStringLiteral("PictureWallPage.qml"), &no_pictures);
    QVERIFY(find_named(no_pictures_view.item(), "no_pictures")->property("visible").toBool());
  }
};

LOOMHAVEN_QT_SUITE(QmlPagesTest);

}  // namespace loomhaven

#include "qml_pages_test.moc"
