// The list pages and the picture wall as the navigation builds them after a harvest, with
// the exports and picture saves the application runs for them on worker threads.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "export/save_image.h"
#include "qt_suites.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"

// Runs the application against a fake service and checks the pages and files it leaves behind.
// Each test logs in and harvests first, since the pages are built from the harvested state, then
// changes route and casts the current page to its model. Exports and saves finish later, so their
// files and status texts are awaited. The tests about slow pictures set the fault at the fake
// between harvest and export, and read its request log to tell how far the export has come. The
// declaration here lets the fault travel through a test data column.
Q_DECLARE_METATYPE(fakeqzone::PictureFault)

namespace loomhaven {

using testing::AppHarness;
using testing::quick_account;

// Counts over the fake's whole log, which nothing here clears. The test that expects exactly 1
// therefore also relies on the harvest and the opened page asking for nothing under /pic/.
std::size_t picture_requests(const fakeqzone::FakeQzone& fake) {
  std::size_t n = 0;
  for (const auto& r : fake.requests()) n += r.path.starts_with("/pic/") ? 1 : 0;
  return n;
}

class ListPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void each_list_button_pages_its_own_list() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    const StateSnapshot state = h.state().snapshot();
    struct Case {
      const char* tag;
      std::size_t size;
      int per_page;
      const char* title;
    };
    for (const Case& c : {Case{"User", state.user_says.size(), 2, "说说列表"},
                          Case{"Leave", state.leaves.size(), 1, "留言列表"},
                          Case{"Friends", state.friends.size(), 4, "好友列表"},
                          Case{"Forward", state.forward.size(), 2, "转发列表"},
                          Case{"Other", state.other.size(), 2, "其他列表"}}) {
      h.app().changeRoute(NavigationRoute::for_tag(c.tag));
      auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
      QVERIFY(view != nullptr);
      QCOMPARE(view->title(), QString::fromUtf8(c.title));
      QCOMPARE(view->itemsPerPage(), c.per_page);
      QCOMPARE(view->records()->size(), c.size);
      // Rounds up without floating point: 5 records at 2 per page give (5 + 1) / 2 = 3 pages, and
      // an empty list gives 0.
      QCOMPARE(view->totalPages(),
               static_cast<int>((c.size + std::size_t(c.per_page) - 1) / std::size_t(c.per_page)));
    }
    // A page opened again starts over at page 1.
    h.app().changeRoute(NavigationRoute::for_tag("Friends"));
    auto* friends = qobject_cast<PaginatedContainer*>(h.app().page());
    friends->didMount();
    friends->nextPage();
    h.app().changeRoute(NavigationRoute::for_tag("Friends"));
    auto* again = qobject_cast<PaginatedContainer*>(h.app().page());
    again->didMount();
    QCOMPARE(again->currentPage(), 1);
  }

  void an_export_runs_on_a_worker_and_gives_the_menu_back() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    h.app().changeRoute(NavigationRoute::for_tag("User"));
    auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
    QVERIFY(view != nullptr && !view->records()->empty());
    // The index picks the format: 0 writes the JSON file read below, 3 in the later tests writes
    // HTML.
    view->exportAt(0);
    // Still busy when the handler returns: the end is posted back to the UI thread.
    QVERIFY(view->exporting());
    view->exportAt(1);  // refused meanwhile
    // Waiting runs the event loop, which is what lets the posted end arrive; the file is read only
    // after it.
    QTRY_VERIFY(!view->exporting());
    const QString folder = h.folder() + QStringLiteral("/123456789/");
    QFile json(folder + QStringLiteral("123456789_说说列表_data.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(json.readAll()).array().size(),
             static_cast<qsizetype>(view->records()->size()));
    QVERIFY(!QFile::exists(folder + QStringLiteral("123456789_说说列表_data.xlsx")));
    QTRY_VERIFY(h.app().statusLine()->text().contains(QStringLiteral("导出成功 请查看 ")));
  }

  void a_picture_saved_from_the_wall_lands_in_the_output_folder() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    h.app().changeRoute(NavigationRoute::for_tag("Pictures"));
    auto* wall = qobject_cast<PictureWallModel*>(h.app().page());
    QVERIFY(wall != nullptr);
    QVERIFY(wall->rowCount() >= 3);
    const QModelIndex third = wall->index(2);
    const QString picture = wall->data(third, PictureWallModel::PictureRole).toString();
    const QString name = wall->data(third, PictureWallModel::SaveNameRole).toString();
    wall->imageActions()->savePicture(picture, name);
    // The save name is not yet a file name: the expected path puts it through clean_file_name and
    // adds the extension.
    const QString file = h.folder() + QStringLiteral("/123456789/") +
                         QString::fromStdString(clean_file_name(name.toStdString())) +
                         QStringLiteral(".jpg");
    QTRY_VERIFY(QFile::exists(file));
    QTRY_VERIFY(h.app().statusLine()->text().endsWith(QStringLiteral("图片保存成功：") + file));
    QVERIFY(h.fake().requests_to(QUrl(picture).path().toStdString()).size() >= 1);
  }

  // The user leaves while an HTML export waits for a picture that stalls or trickles: the
  // export ends at once, its page is still written and the pictures it did not get are
  // reported missing; nothing waits for the picture's own time limit.
  void leaving_during_an_html_export_waiting_for_a_picture_data() {
    // Qt Test runs the function of the same name once for each row below; the column names must
    // match those in its QFETCH lines.
    QTest::addColumn<fakeqzone::PictureFault>("fault");
    QTest::addColumn<bool>("close");
    QTest::newRow("stalled, logout") << fakeqzone::PictureFault::stall << false;
    QTest::newRow("stalled, window closed") << fakeqzone::PictureFault::stall << true;
    QTest::newRow("trickling, logout") << fakeqzone::PictureFault::trickle << false;
    QTest::newRow("trickling, window closed") << fakeqzone::PictureFault::trickle << true;
  }
  void leaving_during_an_html_export_waiting_for_a_picture() {
    QFETCH(fakeqzone::PictureFault, fault);
    QFETCH(bool, close);
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    // The stall is set to 60 seconds, far over the 5000 ms allowed below, so an export that sat it
    // out would fail the test.
    h.fake().set_picture_fault(
        fault, std::chrono::seconds(fault == fakeqzone::PictureFault::stall ? 60 : 1));
    h.app().changeRoute(NavigationRoute::for_tag("User"));
    auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
    QVERIFY(view != nullptr);
    view->exportAt(3);  // 导出为HTML
    // Leaving starts only once the export is really stuck: a picture has been asked for and the
    // progress still says none is done.
    QTRY_VERIFY(picture_requests(h.fake()) > 0);
    QTRY_VERIFY(h.app().statusLine()->progress().startsWith(QStringLiteral("说说列表 · 图片 0/")));
    // The new login page reports too: keep every report from now on.
    QStringList reports;
    const QMetaObject::Connection keeping =
        connect(h.app().statusLine(), &StatusLine::changed, this,
                [&] { reports << h.app().statusLine()->text(); });
    // The lambda writes to a local list, while its receiver, the suite object, outlives the test.
    // A failed check returns early, so the guard cuts the connection on each way out, before the
    // list is destroyed.
    const auto let_go = qScopeGuard([&keeping] { disconnect(keeping); });

    QElapsedTimer timer;
    timer.start();
    if (close) {
      // Shutdown must have ended the worker threads by the time it returns, so their count is read
      // without waiting. After a logout the count is not checked.
      h.app().shutdown();
      QCOMPARE(h.app().running_threads(), std::size_t{0});
    } else {
      h.app().logout();
    }
    const QString page = h.folder() + QStringLiteral("/123456789/123456789_说说列表_data.html");
    QTRY_VERIFY(QFile::exists(page));
    QTRY_VERIFY(!reports.filter(QStringLiteral("张图片未能保存，再次导出时会重新下载")).isEmpty());
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QTRY_COMPARE(h.app().statusLine()->progress(), QString());
    // Only the picture it was waiting for was asked for; the rest were not.
    QCOMPARE(picture_requests(h.fake()), 1u);
  }

  void a_picture_that_keeps_an_html_export_waiting_holds_up_no_other_export() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    h.fake().set_picture_fault(fakeqzone::PictureFault::stall, std::chrono::seconds(60));
    h.app().changeRoute(NavigationRoute::for_tag("User"));
    auto* pictures = qobject_cast<PaginatedContainer*>(h.app().page());
    pictures->exportAt(3);
    QTRY_VERIFY(picture_requests(h.fake()) > 0);

    h.app().changeRoute(NavigationRoute::for_tag("Friends"));
    auto* friends = qobject_cast<PaginatedContainer*>(h.app().page());
    friends->exportAt(0);  // 导出为JSON
    const QString json = h.folder() + QStringLiteral("/123456789/123456789_好友列表_data.json");
    // Five seconds is well under the 60 of the stall, so this passes only if the second export
    // does not wait for the first.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(json), 5000);
    QTRY_VERIFY(!friends->exporting());
    // Shows that the first export was still stuck when the second one finished.
    QVERIFY(!QFile::exists(h.folder() + QStringLiteral("/123456789/123456789_说说列表_data.html")));
    h.app().shutdown();
  }

  void an_html_export_shows_its_pictures_done_of_all() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    // Each picture comes slowly enough for the progress to be seen between them.
    h.fake().set_picture_fault(fakeqzone::PictureFault::stall, std::chrono::milliseconds(300));
    h.app().changeRoute(NavigationRoute::for_tag("User"));
    auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
    QStringList shown;
    const QMetaObject::Connection keeping =
        connect(h.app().statusLine(), &StatusLine::progressChanged, this,
                [&] { shown << h.app().statusLine()->progress(); });
    const auto let_go = qScopeGuard([&keeping] { disconnect(keeping); });
    view->exportAt(3);
    QTRY_VERIFY_WITH_TIMEOUT(!view->exporting(), 60000);
    // The total comes from the fake's log, so the number in the progress text is checked against
    // pictures really asked for.
    const std::size_t total = picture_requests(h.fake());
    QVERIFY(total > 1);
    // The first and the last, and between them at most one a second: never one per picture.
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join(QStringLiteral(" | "))));
    QVERIFY(shown.first().startsWith(QStringLiteral("说说列表 · 图片 0/%1 · ").arg(total)));
    // The last text is the empty one that clears the progress, so the finished count stands just
    // before it: with 12 pictures, 12/12.
    QVERIFY(shown.at(shown.size() - 2)
                .startsWith(QStringLiteral("说说列表 · 图片 %1/%1 · ").arg(total)));
    QCOMPARE(shown.last(), QString());
    // One report per picture would give, for 12 pictures, 0/12 to 12/12 and the clearing one: 14,
    // which is total + 2. Staying under that shows some were skipped.
    QVERIFY2(static_cast<std::size_t>(shown.size()) < total + 2,
             qPrintable(shown.join(QStringLiteral(" | "))));
  }
};

LOOMHAVEN_QT_SUITE(ListPagesTest);

}  // namespace loomhaven

#include "list_pages_test.moc"
