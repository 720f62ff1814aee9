// The picture menu's three actions, each bound to its own record, on the wall's tiles and
// on a list page's cards; the wall's tiles and its large-picture dialog.
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "record_fixtures.h"
#include "support/recording_sinks.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"

namespace loomhaven {

using testing::find_all_named;
using testing::make_message;
using testing::MessageSpec;
using testing::PageWindow;
using testing::RecordingStatus;

namespace {

// The tests load QML pages over C++ models and work each picture's menu through Qt's meta-object
// calls, then check what came of it in the clipboard, in a recorded save callback or among the
// dialogs in the window. One harness, made before the first test, supplies the address that the
// picture URLs and endpoints are built on, so it has to stay alive until the last test is over.
// Each test builds its own model, engine and window, and any warning fails it. Records differ in
// picture number and in seconds, which is how an action on the wrong record shows.
struct Saved {
  std::string url;
  std::string name;
};

// The view returns null for an index whose tile has not been made. Callers wait for a tile with
// QTRY_VERIFY, and the large wall test takes null as proof that a tile does not exist.
QQuickItem* tile_at(QObject* grid, int index) {
  QQuickItem* tile = nullptr;
  QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile),
                            Q_ARG(int, index));
  return tile;
}

// A QML function hands its result back as a QVariant, so the menu has to be unwrapped. A face
// without openMenu and a result that is no object both come out as null.
QObject* open_menu(QQuickItem* face) {
  QVariant menu;
  if (!QMetaObject::invokeMethod(face, "openMenu", Q_RETURN_ARG(QVariant, menu))) return nullptr;
  return menu.value<QObject*>();
}

// Positions match the menu's own, and an entry for which itemAt gives nothing stays in the list as
// null. Callers must check each item before using it.
QList<QQuickItem*> menu_items(QObject* menu) {
  QList<QQuickItem*> items;
  for (int i = 0; i < menu->property("count").toInt(); ++i) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    items << item;
  }
  return items;
}

// Opens the face's menu and chooses the item that reads `label`, as a click on it would.
bool choose(QQuickItem* face, const QString& label) {
  QObject* menu = open_menu(face);
  if (!menu) return false;
  QQuickItem* chosen = nullptr;
  // The search does not stop at a match, so the last of several equal labels would be chosen.
  for (QQuickItem* item : menu_items(menu)) {
    if (item && item->property("text").toString() == label) chosen = item;
  }
  // Invoking the signal emits it directly, without a mouse event, so the choice does not depend on
  // where the menu is or whether its opening transition is over.
  if (chosen) QMetaObject::invokeMethod(chosen, "triggered");
  // The menu is closed even if no label matched, so a failed choice leaves no open menu over the
  // page for the next step.
  QMetaObject::invokeMethod(menu, "close");
  return chosen != nullptr;
}

const QString copy_link = QStringLiteral("复制图片链接");
const QString save_picture = QStringLiteral("保存图片");
const QString show_large = QStringLiteral("查看大图");

// Finds the dialogs directly under the window's content item. Those no longer visible are dropped,
// so a dialog that is closed but not yet deleted does not count as open.
QList<QObject*> open_dialogs(QQuickWindow& window) {
  QList<QObject*> dialogs = window.contentItem()->findChildren<QObject*>(
      QStringLiteral("big_picture_dialog"), Qt::FindDirectChildrenOnly);
  dialogs.removeIf([](QObject* d) { return !d->property("visible").toBool(); });
  return dialogs;
}

}  // namespace

class PictureActionsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::AppHarness> harness_;  // serves the pictures
  // Filled in initTestCase, because the addresses are built on the harness's origin and that is
  // known only once the harness exists.
  Endpoints endpoints_;

  // The number makes each address distinct: picture(2) is the origin followed by /pic/2.jpg. Needs
  // a live harness.
  std::string picture(int n) const {
    return harness_->fake().origin() + "/pic/" + std::to_string(n) + ".jpg";
  }

 private slots:
  void initTestCase() {
    harness_ = std::make_unique<testing::AppHarness>(testing::quick_account(0));
    endpoints_ = Endpoints::all_at(harness_->fake().origin());
  }
  // Ends the harness while the suite is still running, rather than whenever the suite object is
  // destroyed.
  void cleanupTestCase() { harness_.reset(); }
  // Qt Test forgets these patterns after each test function, so they are set again before every
  // one. The pattern matches any text, which makes each QML warning a failure.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_menu_and_its_tooltip_read_as_written() {
    PictureWallModel wall(testing::wall_of({make_message({"m", picture(0), 0}, endpoints_)}));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("PictureWallPage.qml"), &wall);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    QObject* grid = testing::find_named(view.item(), QStringLiteral("picture_grid"));
    QVERIFY(grid != nullptr);
    QTRY_VERIFY(tile_at(grid, 0) != nullptr);
    QQuickItem* face = tile_at(grid, 0);

    // Hovering the picture tells what a click on it offers.
    const QPointF middle = face->mapToScene(QPointF(face->width() / 2, face->height() / 2));
    QTest::mouseMove(&view.window(), middle.toPoint());
    QTRY_VERIFY(
        testing::shown_texts(view.window().contentItem()).contains(QStringLiteral("显示操作")));

    const QPointer<QObject> menu = open_menu(face);
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->property("opened").toBool());
    QStringList labels;
    for (QQuickItem* item : menu_items(menu)) labels << (item ? testing::text_of(item) : QString());
    QCOMPARE(labels, (QStringList{copy_link, save_picture, show_large}));
    // Made for this click only: closed, it is gone.
    QMetaObject::invokeMethod(menu, "close");
    QTRY_VERIFY(menu.isNull());
  }

  void the_wall_has_one_tile_per_web_picture_in_order() {
    const std::vector<MessagePtr> all{
        make_message({"a", picture(0), 0}, endpoints_),
        make_message({"no picture", std::nullopt, 1}, endpoints_),
        make_message({"local", "/srv/http/pic.jpg", 2}, endpoints_),
        make_message({"b", picture(3), 3}, endpoints_),
        make_message({"c", picture(4), 4}, endpoints_),
        make_message({"same picture as a", picture(0), 5}, endpoints_),
        make_message({"empty", "", 6}, endpoints_),
    };
    PictureWallModel wall(testing::wall_of(all));
    QStringList pictures;
    QStringList names;
    for (int row = 0; row < wall.rowCount(); ++row) {
      pictures << wall.data(wall.index(row), PictureWallModel::PictureRole).toString();
      names << wall.data(wall.index(row), PictureWallModel::SaveNameRole).toString();
    }
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    QCOMPARE(pictures, (QStringList{q(picture(0)), q(picture(3)), q(picture(4)), q(picture(0))}));
    QCOMPARE(names, (QStringList{"2019-03-04 12:34:00", "2019-03-04 12:34:03",
                                 "2019-03-04 12:34:04", "2019-03-04 12:34:05"}));
  }

  void each_tile_acts_on_its_own_picture() {
    std::vector<MessagePtr> all;
    for (int i = 0; i < 6; ++i) all.push_back(make_message({"m", picture(i), i}, endpoints_));
    PictureWallModel wall(testing::wall_of(all));
    std::vector<Saved> saved;
    wall.imageActions()->on_save = [&](const std::string& url, const std::string& name) {
      saved.push_back({url, name});
    };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("PictureWallPage.qml"), &wall);
    QObject* grid = testing::find_named(view.item(), QStringLiteral("picture_grid"));
    QVERIFY(grid != nullptr);
    QTRY_VERIFY(tile_at(grid, 2) != nullptr);
    QQuickItem* third = tile_at(grid, 2);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(choose(third, copy_link));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(picture(2)));

    QVERIFY(choose(third, save_picture));
    QCOMPARE(saved.size(), std::size_t{1});
    QCOMPARE(saved[0].url, picture(2));
    QCOMPARE(saved[0].name, std::string{"2019-03-04 12:34:02"});

    QVERIFY(choose(third, show_large));
    QTRY_COMPARE(open_dialogs(view.window()).size(), 1);
    QObject* dialog = open_dialogs(view.window()).first();
    QCOMPARE(dialog->property("source").toUrl().toString(), QString::fromStdString(picture(2)));
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("查看大图"));
    QVERIFY(!dialog->property("modal").toBool());
    QCOMPARE(dialog->property("standardButtons").toInt(), 0);
    auto* big =
        qobject_cast<QQuickItem*>(testing::find_named(dialog, QStringLiteral("big_picture")));
    QVERIFY(big != nullptr);
    QTRY_COMPARE(big->property("status").toInt(), 1 /* Ready */);
    QCOMPARE(big->height(), 500.0);
    QCOMPARE(big->width(), 500.0);  // the served pictures are square

    // Each choice opens a dialog of its own; a press outside closes it, and a closed dialog
    // is gone.
    QVERIFY(choose(tile_at(grid, 4), show_large));
    QTRY_COMPARE(open_dialogs(view.window()).size(), 2);
    const QPointer<QObject> first(dialog);
    // Past the opening transitions: a press during them does not count as outside.
    const auto all_opened = [&view] {
      const QList<QObject*> dialogs = open_dialogs(view.window());
      return std::all_of(dialogs.begin(), dialogs.end(),
                         [](QObject* d) { return d->property("opened").toBool(); });
    };
    QTRY_VERIFY(all_opened());
    QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(open_dialogs(view.window()).size(), 0);
    QTRY_VERIFY(first.isNull());
  }

  void tiles_are_square_at_most_300_wide_and_made_as_they_come_into_view() {
    std::vector<MessagePtr> all;
    for (int i = 0; i < 20000; ++i) {
      all.push_back(make_message({"m", picture(i % 50), i % 60}, endpoints_));
    }
    PictureWallModel wall(testing::wall_of(all));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("PictureWallPage.qml"), &wall, {}, QSize(1000, 640));
    auto* grid =
        qobject_cast<QQuickItem*>(testing::find_named(view.item(), QStringLiteral("picture_grid")));
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->property("count").toInt(), 20000);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    QTRY_VERIFY(tile_at(grid, 7) != nullptr);  // the first two rows
    QQuickItem* first = tile_at(grid, 0);
    QCOMPARE(grid->property("columns").toInt(),
             4);  // 3 tiles of 300 and their gaps don't fill 1000
    QVERIFY(first->width() <= 300.0);
    QCOMPARE(first->width(), first->height());
    // Four equal tiles and three gaps of 5 fill the width exactly.
    QVERIFY(qAbs(4 * first->width() + 3 * 5 - 1000.0) < 0.01);
    QQuickItem* second = tile_at(grid, 1);
    QVERIFY(qAbs(second->x() - first->x() - first->width() - 5) < 0.01);
    // Only the tiles in and near view exist; the last one is made when it is reached.
    QVERIFY(tile_at(grid, 19999) == nullptr);
    QVERIFY(grid->property("contentItem").value<QQuickItem*>()->childItems().size() < 200);
    QMetaObject::invokeMethod(grid, "positionViewAtEnd");
    QTRY_VERIFY(tile_at(grid, 19999) != nullptr);
    QTRY_VERIFY(testing::pictures_settled(grid));
  }

  void each_card_of_a_list_page_acts_on_its_own_picture() {
    RecordingStatus status;
    PaginatedContainer page(testing::list_of(4, CardKind::message, "说说列表"),
                            testing::message_records({{"一", picture(10), 10},
                                                      {"二", picture(11), 11},
                                                      {"三", std::nullopt, 12},
                                                      {"四", picture(13), 13}},
                                                     endpoints_),
                            status, endpoints_.placeholder_avatar);
    std::vector<Saved> saved;
    page.imageActions()->on_save = [&](const std::string& url, const std::string& name) {
      saved.push_back({url, name});
    };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    PageWindow view(engine, QStringLiteral("ListPage.qml"), &page);
    // Four records but three buttons, since the third record has no picture.
    QTRY_COMPARE(find_all_named(view.item(), QStringLiteral("picture_button")).size(), 3);
    const QList<QQuickItem*> faces = find_all_named(view.item(), QStringLiteral("picture_button"));
    QVERIFY(choose(faces[1], copy_link));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(picture(11)));
    // The third button belongs to the fourth record, because the card without a picture is
    // skipped. A save by button position would give picture 12; the record's own is 13.
    QVERIFY(choose(faces[2], save_picture));
    QCOMPARE(saved.size(), std::size_t{1});
    QCOMPARE(saved[0].url, picture(13));
    QCOMPARE(saved[0].name, std::string{"2019-03-04 12:34:13"});
    QVERIFY(choose(faces[0], show_large));
    QTRY_COMPARE(open_dialogs(view.window()).size(), 1);
    QCOMPARE(open_dialogs(view.window()).first()->property("source").toUrl().toString(),
             QString::fromStdString(picture(10)));
    QMetaObject::invokeMethod(open_dialogs(view.window()).first(), "close");
    QTRY_COMPARE(open_dialogs(view.window()).size(), 0);
  }

  void only_web_addresses_are_acted_on() {
    ImageActions actions;
    int saves = 0;
    actions.on_save = [&](const std::string&, const std::string&) { ++saves; };
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    for (const char* address :
         {"/home/u/http/a.jpg", "file:///etc/passwd", "ftp://h/a.jpg", "data:image/png;base64,AA",
          "", " http://h/a.jpg", "javascript:alert(1)//http://"}) {
      actions.copyLink(QString::fromUtf8(address));
      actions.savePicture(QString::fromUtf8(address), QStringLiteral("n"));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(saves, 0);
    QVERIFY(is_web_picture(QStringLiteral("http://h/a.jpg")));
    QVERIFY(is_web_picture(QStringLiteral("https://h/a.jpg")));
    // One accepted address raises the count to 1, which shows that the callback is connected and
    // that the zero above came from refusals.
    actions.savePicture(QStringLiteral("https://h/a.jpg"), QStringLiteral("n"));
    QCOMPARE(saves, 1);
  }
};

LOOMHAVEN_QT_SUITE(PictureActionsTest);

}  // namespace loomhaven

#include "picture_actions_test.moc"
