// The window on archives written by the core, with no service at all: the start page's
// archives, one opened without a login (summary, lists, wall, searches, picture actions
// and every export from the archive's folder), export of everything, and back to the start
// page. The one HTTP client the window has refuses and counts every request.
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>
#include <fstream>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "app_harness.h"
#include "archive_filler/generated_archive.h"
#include "export/picture_folder.h"
#include "fakeqzone/pictures.h"
#include "offline_window.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "support/scripted_http.h"
#include "support/temp_files.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

namespace fs = std::filesystem;

using testing::OfflineWindow;
using testing::row_of;
using testing::open_archive;

// Two archives (the first with its pictures saved) and a file that is no archive.
struct Shelf {
  Shelf() {
    archive_filler::GeneratedAccount first;
    first.uin = "10001";
    first.nickname = "小明";
    first.items = 400;
    first.save_pictures = true;
    archive_filler::write_generated_archive(base.path(), first);
    archive_filler::GeneratedAccount second = first;
    second.uin = "20002";
    second.nickname = "小红";
    second.items = 50;
    second.save_pictures = false;
    archive_filler::write_generated_archive(base.path(), second);
    fs::create_directories(base.path() / "30003");
    std::ofstream(base.path() / "30003" / "archive.sqlite") << broken_bytes;
  }
  static constexpr const char* broken_bytes = "not a database";
  testing::TempDir base;
};

template <class Page>
Page* show(OfflineWindow& w, const char* tag) {
  w.app->changeRoute(NavigationRoute::for_tag(tag));
  return qobject_cast<Page*>(w.app->page());
}

// Runs the page's search and waits for its answer.
template <class Page>
bool search(Page& page, const QString& text, const QString& from = {}) {
  page.search()->apply(text, from, {}, 0);
  return QTest::qWaitFor([&] { return !page.search()->busy(); });
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of an exported JSON list: one "content" key each.
std::size_t records_in(const std::string& json) {
  std::size_t records = 0;
  for (std::size_t at = json.find("\"content\""); at != std::string::npos;
       at = json.find("\"content\"", at + 1)) {
    ++records;
  }
  return records;
}

}  // namespace

class OfflineArchiveTest : public QObject {
  Q_OBJECT

 private slots:
  void an_archive_is_browsed_searched_and_exported_without_any_network() {
    Shelf shelf;
    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QVERIFY(open_archive(w, QStringLiteral("小明")));
    QCOMPARE(w.app->userInfo()->name(), QStringLiteral("小明"));
    QVERIFY(w.app->userInfo()->avatarUrl().startsWith(QStringLiteral("data:image/png;base64,")));

    // The summary: the lists read from the archive, the years of the posts, and the
    // quote's quiet fallback.
    auto* summary = qobject_cast<SummaryModel*>(w.app->page());
    const StateSnapshot lists = w.app->scope()->state->snapshot();
    QCOMPARE(lists.all_messages.size(), std::size_t{400});
    QVERIFY(!lists.user_says.empty());
    QCOMPARE(summary->values().posts, lists.user_says.size());
    QVERIFY(summary->avatarUrl().startsWith(QStringLiteral("data:image/png;base64,")));
    int charted = 0;
    for (const QVariant& bar : summary->years()->bars()) {
      charted += bar.toMap().value(QStringLiteral("count")).toInt();
    }
    QCOMPARE(charted, static_cast<int>(lists.user_says.size()));
    QTRY_COMPARE(summary->quoteText(),
                 QStringLiteral("一言: 故地重游就像是刻舟求剑，但只有那年胜过年年\n出自: 互联网"));

    // A list page shows the pictures the folder keeps and the stored avatar.
    auto* says = show<PaginatedContainer>(w, "User");
    QVERIFY(says != nullptr);
    says->didMount();
    QCOMPARE(says->records()->size(), lists.user_says.size());
    const QModelIndex card = says->messages()->index(0);
    QVERIFY(says->messages()
                ->data(card, MessageCardModel::AvatarUrlRole)
                .toString()
                .startsWith(QStringLiteral("data:image/png;base64,")));

    // The wall: every tile shown from a file of the folder, and its actions on the address.
    auto* wall = show<PictureWallModel>(w, "Pictures");
    QVERIFY(wall != nullptr);
    QVERIFY(wall->rowCount() > 0);
    const QModelIndex tile = wall->index(0);
    const QString address = wall->data(tile, PictureWallModel::PictureRole).toString();
    QVERIFY(address.startsWith(QStringLiteral("http://")));
    const QUrl source(wall->data(tile, PictureWallModel::PictureSourceRole).toString());
    QVERIFY(source.isLocalFile());
    QVERIFY(QFile::exists(source.toLocalFile()));
    // "保存图片" copies the kept file into the folder.
    const fs::path folder = shelf.base.path() / "10001";
    wall->imageActions()->savePicture(address, QStringLiteral("2020-01-01 10:00:00"));
    QTRY_VERIFY(fs::exists(folder / "2020-01-01 10_00_00.jpg"));
    QCOMPARE(read_all(folder / "2020-01-01 10_00_00.jpg"),
             read_all(source.toLocalFile().toStdString()));

    // A search of the wall, and of a list page whose export then writes what is shown.
    QVERIFY(search(*wall, QStringLiteral("没有人写过这句话")));
    QCOMPARE(wall->rowCount(), 0);
    QCOMPARE(wall->search()->summary(), QStringLiteral("没有找到符合条件的内容"));
    wall->search()->clear();
    QVERIFY(wall->rowCount() > 0);

    says = show<PaginatedContainer>(w, "User");
    says->didMount();
    const int all_pages = says->totalPages();
    // From the day of the middle post on: the newer half, or so.
    const DateTime middle = *lists.user_says[lists.user_says.size() / 2]->time;
    QVERIFY(search(*says, {}, QString::fromStdString(middle.to_text_seconds().substr(0, 10))));
    const std::size_t found = says->records()->size();
    QVERIFY(found > 0 && found < lists.user_says.size());
    QCOMPARE(says->search()->summary(), QStringLiteral("找到 %1 条").arg(found));
    QCOMPARE(says->pageText(), QStringLiteral("Page 1 of %1").arg((found + 1) / 2));
    says->exportAt(0);  // JSON
    QTRY_VERIFY(!says->exporting());
    QCOMPARE(records_in(read_all(folder / "10001_说说列表_data.json")), found);
    says->search()->clear();
    QCOMPARE(says->totalPages(), all_pages);

    // Everything, once, even when pressed twice.
    w.app->exportEverything();
    QVERIFY(w.app->exportAll()->running());
    w.app->exportEverything();
    QTRY_VERIFY_WITH_TIMEOUT(!w.app->exportAll()->running(), 30000);
    QCOMPARE(w.reports_starting(QStringLiteral("全部导出中（1/")), 1);
    const QStringList reports = w.reports();
    QVERIFY2(reports.last().startsWith(QStringLiteral("全部导出完成：")),
             qPrintable(reports.last()));
    QVERIFY(reports.last().endsWith(QString::fromStdString("，请查看 " + folder.string())));
    for (const char* list : {"说说列表", "留言列表", "好友列表", "转发列表", "其他列表"}) {
      for (const char* ext : {"json", "xlsx", "md"}) {
        const fs::path file = folder / (std::string("10001_") + list + "_data." + ext);
        QVERIFY2(fs::exists(file), file.c_str());
      }
    }
    QVERIFY(fs::exists(folder / "10001_说说列表_data.html"));
    QVERIFY(fs::exists(folder / "site" / "index.html"));

    // Nothing ever went to the network.
    QCOMPARE(w.network.count(), std::size_t{0});

    // Logout leaves the archive for the start page, its archives read again.
    w.app->logout();
    QVERIFY(w.app->page() == nullptr);
    QVERIFY(w.app->navigation()->locked());
    QCOMPARE(w.app->userInfo()->name(), QStringLiteral("Pellwick"));
    QVERIFY(w.app->scope()->state->snapshot().all_messages.empty());
    QTRY_VERIFY(!w.app->archives()->loading());
    QCOMPARE(w.app->archives()->rowCount(), 3);
  }

  // "全部导出" writes what the press saw: a logout meanwhile empties the session and
  // forgets its account, and a close ends the window's work; neither may name a file
  // without the account, write the site from empty lists, or crash.
  void a_logout_or_a_close_in_the_middle_of_export_all() {
    Shelf shelf;
    const fs::path folder = shelf.base.path() / "10001";
    {
      OfflineWindow w(shelf.base.path());
      w.app->load_archives();
      QVERIFY(open_archive(w, QStringLiteral("小明")));
      const std::size_t posts = w.app->scope()->state->snapshot().user_says.size();
      w.app->exportEverything();
      QVERIFY(w.app->exportAll()->running());
      w.app->logout();
      QVERIFY(w.app->scope()->state->snapshot().all_messages.empty());
      QTRY_VERIFY_WITH_TIMEOUT(!w.app->exportAll()->running(), 30000);
      const QStringList reports = w.reports();
      QVERIFY2(reports.filter(QStringLiteral("全部导出完成：")).size() == 1,
               qPrintable(reports.join('\n')));
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        QVERIFY2(!name.starts_with("_"), name.c_str());
      }
      QCOMPARE(records_in(read_all(folder / "10001_说说列表_data.json")), posts);
      QVERIFY(read_all(folder / "site" / "index.html").find("小明") != std::string::npos);
    }
    {
      OfflineWindow w(shelf.base.path());
      w.app->load_archives();
      QVERIFY(open_archive(w, QStringLiteral("小明")));
      w.app->exportEverything();
      QVERIFY(w.app->exportAll()->running());
      w.app->shutdown();
      QCOMPARE(w.app->running_threads(), std::size_t{0});
    }
  }

  // The window itself, clicked through, without a single QML warning.
  void the_window_opens_an_archive_from_its_start_page() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Shelf shelf;
    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, *w.app);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The start page: three cards, the broken one with its reason and no way to open it.
    QQuickItem* root = window->contentItem();
    QTRY_COMPARE(testing::find_all_named(root, QStringLiteral("archive_card")).size(), 3);
    QCOMPARE(testing::find_all_named(root, QStringLiteral("archive_error")).size(), 1);
    const auto names = testing::find_all_named(root, QStringLiteral("archive_name"));
    const auto buttons = testing::find_all_named(root, QStringLiteral("open_archive"));
    QVERIFY(
        !testing::find_named(window, QStringLiteral("export_all"))->property("enabled").toBool());
    QQuickItem* open_first = nullptr;
    for (qsizetype i = 0; i < names.size(); ++i) {
      if (testing::text_of(names[i]) == QStringLiteral("小明")) open_first = buttons[i];
      if (testing::text_of(names[i]) == QStringLiteral("30003")) QVERIFY(!buttons[i]->isEnabled());
    }
    QVERIFY(open_first != nullptr);
    QTest::mouseClick(
        window, Qt::LeftButton, {},
        open_first->mapToScene(QPointF(open_first->width() / 2, open_first->height() / 2))
            .toPoint());

    // The summary with its chart, and the navigation open.
    QTRY_VERIFY(testing::find_named(window, QStringLiteral("years_canvas")) != nullptr);
    QTRY_COMPARE(testing::text_of(testing::find_named(window, QStringLiteral("greeting_name"))),
                 QStringLiteral("小明"));
    QTRY_VERIFY(
        testing::find_named(window, QStringLiteral("export_all"))->property("enabled").toBool());
    QVERIFY(
        !testing::find_named(window, QStringLiteral("start_page"))->property("visible").toBool());

    // A list page searched through its bar, then one search that finds nothing.
    QVERIFY(testing::press(window, QStringLiteral("User")));
    QTRY_COMPARE(testing::text_of(testing::find_named(window, QStringLiteral("list_title"))),
                 QStringLiteral("说说列表"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing::find_named(window, QStringLiteral("search_text"))
        ->setProperty("text", QStringLiteral("下雨天"));
    QVERIFY(testing::press(window, QStringLiteral("search_button")));
    QTRY_VERIFY(testing::text_of(testing::find_named(window, QStringLiteral("search_summary")))
                    .startsWith(QStringLiteral("找到 ")));
    QVERIFY(!testing::find_all_named(root, QStringLiteral("message_card")).isEmpty());
    testing::find_named(window, QStringLiteral("search_text"))
        ->setProperty("text", QStringLiteral("\"NEAR(没有 OR 人*"));
    QVERIFY(testing::press(window, QStringLiteral("search_button")));
    QTRY_COMPARE(testing::text_of(testing::find_named(window, QStringLiteral("search_summary"))),
                 QStringLiteral("没有找到符合条件的内容"));
    QTRY_VERIFY(
        testing::find_named(window, QStringLiteral("no_more_data"))->property("visible").toBool());

    // The wall, its tiles from the folder's files.
    QVERIFY(testing::press(window, QStringLiteral("Pictures")));
    QTRY_VERIFY(testing::find_named(window, QStringLiteral("picture_grid")) != nullptr);
    QTRY_VERIFY(
        testing::find_named(window, QStringLiteral("picture_grid"))->property("count").toInt() > 0);
    QTRY_VERIFY(!testing::find_all_named(root, QStringLiteral("picture")).isEmpty());
    QTRY_COMPARE(testing::find_all_named(root, QStringLiteral("picture"))
                     .first()
                     ->property("status")
                     .toInt(),
                 1 /* Ready */);

    // Logout: the start page again.
    QVERIFY(testing::press(window, QStringLiteral("Logout")));
    w.app->handleClose(true);
    QTRY_VERIFY(
        testing::find_named(window, QStringLiteral("start_page"))->property("visible").toBool());
    QTRY_COMPARE(testing::text_of(testing::find_named(window, QStringLiteral("user_name"))),
                 QStringLiteral("Pellwick"));
    QTRY_COMPARE(testing::find_all_named(root, QStringLiteral("archive_card")).size(), 3);
    QCOMPARE(w.network.count(), std::size_t{0});
  }

  void another_archive_replaces_the_lists_and_a_broken_one_is_left_alone() {
    Shelf shelf;
    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QVERIFY(open_archive(w, QStringLiteral("小明")));
    w.app->logout();
    QVERIFY(open_archive(w, QStringLiteral("小红")));
    QCOMPARE(w.app->userInfo()->name(), QStringLiteral("小红"));
    QCOMPARE(w.app->scope()->state->snapshot().all_messages.size(), std::size_t{50});
    QCOMPARE(w.app->scope()->state->output_folder(), (shelf.base.path() / "20002").string());
    // 获取内容 shows the summary of the archive open, and asks for no QR code.
    w.app->changeRoute(NavigationRoute::for_tag("GetContent"));
    QVERIFY(qobject_cast<SummaryModel*>(w.app->page()) != nullptr);

    ArchiveListModel& model = *w.app->archives();
    const int broken = row_of(model, QStringLiteral("30003"));
    QVERIFY(broken >= 0);
    QVERIFY(!model.data(model.index(broken), ArchiveListModel::ErrorRole).toString().isEmpty());
    model.open(broken);
    QVERIFY(!model.opening());
    QCOMPARE(read_all(shelf.base.path() / "30003" / "archive.sqlite"),
             std::string(Shelf::broken_bytes));
    QCOMPARE(w.network.count(), std::size_t{0});
  }
};

LOOMHAVEN_QT_SUITE(OfflineArchiveTest);

}  // namespace loomhaven

#include "offline_archive_test.moc"
