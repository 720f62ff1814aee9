// The navigation's buttons, their locked and unlocked states, and the route table.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QtTest>
#include <iterator>

#include "app/navigation_model.h"
#include "app/navigation_table.h"
#include "qt_suites.h"
#include "views/qt_text.h"

namespace loomhaven {

namespace {

// The navigation's buttons as the window shows them, in order, with the route of each.
struct Button {
  const char* label;
  const char* tag;
  RouteKind kind;
  int page_size;  // of the list a list route shows, under the button's label; 0 otherwise
  bool enabled_when_locked;
  const char* heading = "";  // over the first button of a group
};

const Button buttons[] = {
    {"获取内容", "GetContent", RouteKind::get_content, 0, true},
    {"说说列表", "User", RouteKind::list, 2, false},
    {"留言列表", "Leave", RouteKind::list, 1, false},
    {"好友列表", "Friends", RouteKind::list, 4, false},
    {"转发列表", "Forward", RouteKind::list, 2, false},
    {"其他列表", "Other", RouteKind::list, 2, false},
    {"照片墙", "Pictures", RouteKind::pictures, 0, false},
    {"退出当前账号登录", "Logout", RouteKind::logout, 0, true},
    {"Powered by Pellwick", "Github", RouteKind::author_page, 0, true},
    // The owner's own lists, a group of their own after the window's buttons.
    {"全部说说", "AllPosts", RouteKind::owner_list, 0, false, "完整备份"},
    {"留言板", "Guestbook", RouteKind::owner_list, 0, false},
};

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void buttons_in_order() {
    NavigationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), int(std::size(buttons)));
    for (int row = 0; row < model.rowCount(); ++row) {
      const Button& button = buttons[row];
      const QModelIndex index = model.index(row);
      QCOMPARE(model.data(index, NavigationModel::LabelRole).toString(),
               QString::fromUtf8(button.label));
      QCOMPARE(model.data(index, NavigationModel::TagRole).toString(),
               QString::fromUtf8(button.tag));
      // Only the author's link is a text button.
      QCOMPARE(model.data(index, NavigationModel::RaisedRole).toBool(),
               button.kind != RouteKind::author_page);
      QCOMPARE(model.data(index, NavigationModel::HeadingRole).toString(),
               QString::fromUtf8(button.heading));
    }
  }

  // Qt Test runs each_button once for every row added here. Only the row number is passed, and the
  // button is looked up again from it.
  void each_button_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(buttons)); ++row) {
      QTest::newRow(buttons[row].tag) << row;
    }
  }

  // Its route, and whether it can be pressed while the navigation is locked and unlocked.
  void each_button() {
    QFETCH(int, row);
    const Button& button = buttons[row];
    const QString tag = QString::fromUtf8(button.tag);
    const NavigationRoute pressed = NavigationRoute::for_tag(button.tag);

    const Route* route = find_route(button.tag);
    QVERIFY(route != nullptr);
    QCOMPARE(int(route->kind), int(button.kind));
    QCOMPARE(to_qstring(route->label), QString::fromUtf8(button.label));
    // A list route shows its list of the table, under the list's title.
    QCOMPARE(route->list != nullptr, route->kind == RouteKind::list);
    QCOMPARE(route->list ? route->list->page_size : 0, button.page_size);
    if (route->list) QCOMPARE(to_qstring(route->list->title), QString::fromUtf8(button.label));
    // An owner's list route shows that list of the sources, under its title.
    QCOMPARE(route->source != nullptr, route->kind == RouteKind::owner_list);
    if (route->source) {
      QCOMPARE(to_qstring(route->source->title), QString::fromUtf8(button.label));
    }

    NavigationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex index = model.index(row);
    QCOMPARE(model.data(index, NavigationModel::TagRole).toString(), tag);
    // A press hands back the button's own route.
    QVERIFY(model.data(index, NavigationModel::RouteRole).value<NavigationRoute>() == pressed);
    QVERIFY(pressed.route() == route);
    const auto enabled_role = [&] {
      return model.data(index, NavigationModel::EnabledRole).toBool();
    };

    QVERIFY(model.locked());
    QCOMPARE(model.isEnabled(pressed), button.enabled_when_locked);
    QCOMPARE(enabled_role(), button.enabled_when_locked);

    model.unlock();
    QVERIFY(model.isEnabled(pressed));
    QVERIFY(enabled_role());

    model.lock();
    QCOMPARE(model.isEnabled(pressed), button.enabled_when_locked);
    QCOMPARE(enabled_role(), button.enabled_when_locked);
  }

  void a_change_of_state_tells_the_view() {
    NavigationModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy locked(&model, &NavigationModel::lockedChanged);
    model.unlock();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), int(std::size(buttons)) - 1);
    QCOMPARE(locked.count(), 1);
    model.unlock();  // no change, no signal
    QCOMPARE(changed.count(), 1);
    QVERIFY(!model.isEnabled(NavigationRoute::for_tag("NoSuchTag")));
  }

  void no_route_for_unknown_tags() {
    QVERIFY(find_route("") == nullptr);
    // Tags are case-sensitive: "User" is a route, "user" is not.
    QVERIFY(find_route("user") == nullptr);
  }

  void each_list_route_reads_its_own_list_from_the_snapshot() {
    StateSnapshot snapshot;
    const auto message = [](std::string content) {
      auto m = std::make_shared<Message>();
      m->content = std::move(content);
      return m;
    };
    // Each filled list gets its own contents, so a route reading the wrong one fails. No route
    // below expects "a1" from all_messages.
    snapshot.user_says = {message("s1"), message("s2")};
    snapshot.leaves = {message("l1")};
    // The null sits between two messages to show that skipping it doesn't cut off what follows.
    snapshot.forward = {message("f1"), nullptr, message("f2")};
    snapshot.other = {};
    snapshot.friends = {std::make_shared<User>("1", "a"), std::make_shared<User>("2", "b")};
    snapshot.all_messages = {message("a1")};

    // Reduces a route's records to text, content for a message and uin for a user, in list order.
    // Use it only with tags of list routes, since it follows route and list without a null check.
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

LOOMHAVEN_QT_SUITE(NavigationTest);

}  // namespace loomhaven

#include "navigation_test.moc"
