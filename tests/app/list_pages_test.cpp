// The list pages and the picture wall as the navigation builds them after a harvest, with
// the exports and picture saves the application runs for them on worker threads.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "app_test_registry.h"
#include "export/save_image.h"
#include "views/paginated_container.h"
#include "views/picture_wall_model.h"

namespace loomhaven {

using testing::AppHarness;
using testing::quick_account;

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
      h.app().changeRoute(QString::fromUtf8(c.tag));
      auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
      QVERIFY(view != nullptr);
      QCOMPARE(view->title(), QString::fromUtf8(c.title));
      QCOMPARE(view->itemsPerPage(), c.per_page);
      QCOMPARE(view->records()->size(), c.size);
      QCOMPARE(view->totalPages(),
               static_cast<int>((c.size + std::size_t(c.per_page) - 1) / std::size_t(c.per_page)));
    }
    // A page opened again starts over at page 1.
    h.app().changeRoute(QStringLiteral("Friends"));
    auto* friends = qobject_cast<PaginatedContainer*>(h.app().page());
    friends->didMount();
    friends->nextPage();
    h.app().changeRoute(QStringLiteral("Friends"));
    auto* again = qobject_cast<PaginatedContainer*>(h.app().page());
    again->didMount();
    QCOMPARE(again->currentPage(), 1);
  }

  void an_export_runs_on_a_worker_and_gives_the_menu_back() {
    AppHarness h(quick_account(60));
    QVERIFY(h.log_in_and_harvest());
    h.app().changeRoute(QStringLiteral("User"));
    auto* view = qobject_cast<PaginatedContainer*>(h.app().page());
    QVERIFY(view != nullptr && !view->records()->empty());
    view->exportAt(0);
    // Still busy when the handler returns: the end is posted back to the UI thread.
    QVERIFY(view->exporting());
    view->exportAt(1);  // refused meanwhile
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
    h.app().changeRoute(QStringLiteral("Pictures"));
    auto* wall = qobject_cast<PictureWallModel*>(h.app().page());
    QVERIFY(wall != nullptr);
    QVERIFY(wall->rowCount() >= 3);
    const QModelIndex third = wall->index(2);
    const QString picture = wall->data(third, PictureWallModel::PictureRole).toString();
    const QString name = wall->data(third, PictureWallModel::SaveNameRole).toString();
    wall->imageActions()->savePicture(picture, name);
    const QString file = h.folder() + QStringLiteral("/123456789/") +
                         QString::fromStdString(clean_file_name(name.toStdString())) +
                         QStringLiteral(".jpg");
    QTRY_VERIFY(QFile::exists(file));
    QTRY_VERIFY(h.app().statusLine()->text().endsWith(QStringLiteral("图片保存成功：") + file));
    QVERIFY(h.fake().requests_to(QUrl(picture).path().toStdString()).size() >= 1);
  }
};

LOOMHAVEN_APP_SUITE(ListPagesTest);

}  // namespace loomhaven

#include "list_pages_test.moc"
