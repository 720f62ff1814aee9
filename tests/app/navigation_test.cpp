// The navigation's buttons, their locked and unlocked states, and the route table.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include "app/navigation_model.h"
#include "app/navigation_table.h"
#include "app_test_registry.h"
#include "views/qt_text.h"

namespace loomhaven {

class NavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void buttons_in_order() {
    NavigationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList labels{"获取内容", "说说列表",         "留言列表",
                             "好友列表", "转发列表",         "其他列表",
                             "照片墙",   "退出当前账号登录", "Powered by Pellwick"};
    const QStringList tags{"GetContent", "User",     "Leave",  "Friends", "Forward",
                           "Other",      "Pictures", "Logout", "Github"};
    QCOMPARE(model.rowCount(), 9);
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      QCOMPARE(model.data(index, NavigationModel::LabelRole).toString(), labels[row]);
      QCOMPARE(model.data(index, NavigationModel::TagRole).toString(), tags[row]);
      // A press hands back the button's own route.
      const auto route = model.data(index, NavigationModel::RouteRole).value<NavigationRoute>();
      QVERIFY(route.route() == &navigation_routes()[std::size_t(row)]);
      // Only the author's link is a text button.
      QCOMPARE(model.data(index, NavigationModel::RaisedRole).toBool(), tags[row] != "Github");
    }
  }

  void locked_and_unlocked_per_tag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("enabled_when_locked");
    QTest::newRow("GetContent") << "GetContent" << true;
    QTest::newRow("User") << "User" << false;
    QTest::newRow("Leave") << "Leave" << false;
    QTest::newRow("Friends") << "Friends" << false;
    QTest::newRow("Forward") << "Forward" << false;
    QTest::newRow("Other") << "Other" << false;
    QTest::newRow("Pictures") << "Pictures" << false;
    QTest::newRow("Logout") << "Logout" << true;
    QTest::newRow("Github") << "Github" << true;
  }

  void locked_and_unlocked_per_tag() {
    QFETCH(QString, tag);
    QFETCH(bool, enabled_when_locked);
    NavigationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto role_of_tag = [&] {
      for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row), NavigationModel::TagRole).toString() == tag) {
          return model.data(model.index(row), NavigationModel::EnabledRole).toBool();
        }
      }
      return !enabled_when_locked;  // a missing tag fails below
    };

    QVERIFY(model.locked());
    QCOMPARE(model.isEnabled(NavigationRoute::for_tag(tag.toStdString())), enabled_when_locked);
    QCOMPARE(role_of_tag(), enabled_when_locked);

    model.unlock();
    QVERIFY(model.isEnabled(NavigationRoute::for_tag(tag.toStdString())));
    QVERIFY(role_of_tag());

    model.lock();
    QCOMPARE(model.isEnabled(NavigationRoute::for_tag(tag.toStdString())), enabled_when_locked);
    QCOMPARE(role_of_tag(), enabled_when_locked);
  }

  void a_change_of_state_tells_the_view() {
    NavigationModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy locked(&model, &NavigationModel::lockedChanged);
    model.unlock();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 8);
    QCOMPARE(locked.count(), 1);
    model.unlock();  // no change, no signal
    QCOMPARE(changed.count(), 1);
    QVERIFY(!model.isEnabled(NavigationRoute::for_tag("NoSuchTag")));
  }

  void route_table_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("page_size");
    QTest::newRow("GetContent") << "GetContent" << int(RouteKind::get_content) << "获取内容" << 0;
    QTest::newRow("User") << "User" << int(RouteKind::list) << "说说列表" << 2;
    QTest::newRow("Leave") << "Leave" << int(RouteKind::list) << "留言列表" << 1;
    QTest::newRow("Friends") << "Friends" << int(RouteKind::list) << "好友列表" << 4;
    QTest::newRow("Forward") << "Forward" << int(RouteKind::list) << "转发列表" << 2;
    QTest::newRow("Other") << "Other" << int(RouteKind::list) << "其他列表" << 2;
    QTest::newRow("Pictures") << "Pictures" << int(RouteKind::pictures) << "照片墙" << 0;
    QTest::newRow("Logout") << "Logout" << int(RouteKind::logout) << "退出当前账号登录" << 0;
    QTest::newRow("Github") << "Github" << int(RouteKind::author_page) << "Powered by Pellwick"
                            << 0;
  }

  void route_table() {
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, page_size);
    const Route* route = find_route(tag.toStdString());
    QVERIFY(route != nullptr);
    QCOMPARE(int(route->kind), kind);
    QCOMPARE(to_qstring(route->label), title);
    // A list route shows its list of the table, under the list's title.
    QCOMPARE(route->list ? route->list->page_size : 0, page_size);
    QCOMPARE(route->list != nullptr, route->kind == RouteKind::list);
    if (route->list) QCOMPARE(to_qstring(route->list->title), title);
  }

  void no_route_for_unknown_tags() {
    QVERIFY(find_route("") == nullptr);
    QVERIFY(find_route("user") == nullptr);
  }

  void each_list_route_reads_its_own_list_from_the_snapshot() {
    StateSnapshot snapshot;
    const auto message = [](std::string content) {
      auto m = std::make_shared<Message>();
      m->content = std::move(content);
      return m;
    };
    snapshot.user_says = {message("s1"), message("s2")};
    snapshot.leaves = {message("l1")};
    snapshot.forward = {message("f1"), nullptr, message("f2")};
    snapshot.other = {};
    snapshot.friends = {std::make_shared<User>("1", "a"), std::make_shared<User>("2", "b")};
    snapshot.all_messages = {message("a1")};

    const auto contents = [&](const char* tag) {
      QStringList out;
      for (const ListRecord& r : find_route(tag)->list->records(snapshot)) {
        if (const auto* m = std::get_if<MessagePtr>(&r))
          out << QString::fromStdString(*(*m)->content);
        if (const auto* u = std::get_if<UserPtr>(&r)) out << QString::fromStdString((*u)->uin);
      }
      return out;
    };
    QCOMPARE(contents("User"), (QStringList{"s1", "s2"}));
    QCOMPARE(contents("Leave"), (QStringList{"l1"}));
    QCOMPARE(contents("Forward"), (QStringList{"f1", "f2"}));  // an empty pointer is no record
    QCOMPARE(contents("Other"), QStringList{});
    QCOMPARE(contents("Friends"), (QStringList{"1", "2"}));
    QVERIFY(find_route("Pictures")->list == nullptr);
    QVERIFY(find_route("GetContent")->list == nullptr);
  }
};

LOOMHAVEN_APP_SUITE(NavigationTest);

}  // namespace loomhaven

#include "navigation_test.moc"
