// The owner's lists in the window, over an archive opened without any network: 全部说说 and
// 留言板 paged with every post's pictures shown from the saved files, searched (a text of the
// index, one shorter than a trigram, a person in a thread), exported as the search shows it,
// the figures on the summary and the start page, the wall with the posts' pictures; and an
// archive whose lists were never walked showing them empty.
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest/QtTest>
#include <fstream>

#include "app_harness.h"
#include "archive/archive.h"
#include "archive/source_store.h"
#include "offline_window.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "views/owner_list_page.h"
#include "views/picture_wall_model.h"

namespace loomhaven {

namespace {

namespace fs = std::filesystem;

using testing::OfflineWindow;
using testing::open_archive;

struct Shelf {
  Shelf() {
    archive_filler::GeneratedAccount with_lists;
    with_lists.uin = "10001";
    with_lists.items = 200;
    with_lists.owner_lists = true;
    with_lists.guestbook = 15;
    with_lists.save_pictures = true;
    archive_filler::write_generated_archive(base.path(), with_lists);
    archive_filler::GeneratedAccount feed_only = with_lists;
    feed_only.uin = "20002";
    feed_only.nickname = "小红";
    feed_only.owner_lists = false;
    archive_filler::write_generated_archive(base.path(), feed_only);
  }
  testing::TempDir base;
};

template <class Page>
Page* show(OfflineWindow& w, const char* tag) {
  w.app->changeRoute(NavigationRoute::for_tag(tag));
  return qobject_cast<Page*>(w.app->page());
}

// Waits for the page's cards.
bool shown(const OwnerListPageModel& page) {
  return QTest::qWaitFor([&] { return page.pageText() != QString() && !page.loading(); });
}

QStringList post_texts(const OwnerListPageModel& page) {
  QStringList texts;
  for (int r = 0; r < page.postCards()->rowCount(); ++r) {
    texts << page.postCards()
                 ->data(page.postCards()->index(r), PostCardModel::ContentRole)
                 .toString();
  }
  return texts;
}

bool search(OwnerListPageModel& page, const QString& text, int person = 0) {
  page.search()->apply(text, {}, {}, person);
  return QTest::qWaitFor([&] { return !page.search()->busy() && !page.loading(); });
}

std::size_t rows_in(const fs::path& json) {
  std::ifstream in(json);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t rows = 0;
  for (auto at = text.find("\"tid\""); at != std::string::npos; at = text.find("\"tid\"", at + 1)) {
    ++rows;
  }
  return rows;
}

}  // namespace

class OwnerListsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void the_owners_lists_are_paged_searched_and_exported_without_any_network() {
    Shelf shelf;
    const fs::path folder = shelf.base.path() / "10001";
    std::vector<sources::Post> held;
    {
      Archive archive = Archive::for_reading(Archive::file_in(folder));
      held = SourceStore(archive, 0).posts();
    }
    QVERIFY(held.size() > 8);

    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QTRY_VERIFY(!w.app->archives()->loading());
    // The start page's card tells how complete the lists are; the other archive has none.
    const int row = testing::row_of(*w.app->archives(), QStringLiteral("小明"));
    const QVariantList figures =
        w.app->archives()
            ->data(w.app->archives()->index(row), ArchiveListModel::CompletenessRole)
            .toList();
    QCOMPARE(figures.size(), 2);
    QCOMPARE(figures[0].toMap()["text"].toString(),
             QStringLiteral("全部说说 %1/%1").arg(held.size()));
    QVERIFY(!figures[0].toMap()["short"].toBool());
    QVERIFY(w.app->archives()
                ->data(w.app->archives()->index(testing::row_of(*w.app->archives(), "小红")),
                       ArchiveListModel::CompletenessRole)
                .toList()
                .isEmpty());

    QVERIFY(open_archive(w, QStringLiteral("小明")));
    auto* summary = qobject_cast<SummaryModel*>(w.app->page());
    QTRY_COMPARE(summary->completeness().size(), 2);

    // Page 1 of the posts, newest first, four a page; then the next.
    auto* posts = show<OwnerListPageModel>(w, "AllPosts");
    QVERIFY(posts != nullptr);
    posts->didMount();
    QVERIFY(shown(*posts));
    const int pages = static_cast<int>((held.size() + 3) / 4);
    QCOMPARE(posts->pageText(), QStringLiteral("Page 1 of %1").arg(pages));
    QCOMPARE(post_texts(*posts).first(), QString::fromStdString(held[0].content));
    posts->nextPage();
    QVERIFY(shown(*posts));
    QCOMPARE(post_texts(*posts).first(), QString::fromStdString(held[4].content));

    // A post's pictures are the files the folder keeps.
    int pictures = 0;
    for (int r = 0; r < posts->postCards()->rowCount(); ++r) {
      for (const QVariant& p : posts->postCards()
                                   ->data(posts->postCards()->index(r), PostCardModel::PicturesRole)
                                   .toList()) {
        QVERIFY(QUrl(p.toMap()["thumbnail"].toString()).isLocalFile());
        ++pictures;
      }
    }
    posts->previousPage();
    QVERIFY(shown(*posts));

    // Searches: a text of the index, one character (in memory once the texts are ready,
    // by SQLite before), and a person of a thread, each paged as the list is.
    const QString word = QString::fromStdString(held[2].content).left(3);
    QVERIFY(search(*posts, word));
    QVERIFY(!post_texts(*posts).isEmpty());
    for (const QString& text : post_texts(*posts)) QVERIFY2(text.contains(word), qPrintable(text));
    QVERIFY(search(*posts, QStringLiteral("没有人写过这句话")));
    QVERIFY(posts->pageEmpty());
    QCOMPARE(posts->pageText(), QStringLiteral("Page 1 of 0"));
    QTRY_VERIFY(posts->search()->people().size() > 1);
    QVERIFY(search(*posts, {}, 1));  // the person met most often
    const std::size_t found = posts->rows()->size();
    QVERIFY(found > 0);

    // The export writes what the search shows.
    posts->exportAt(0);  // JSON
    QTRY_VERIFY_WITH_TIMEOUT(!posts->exporting(), 30000);
    QCOMPARE(rows_in(folder / "10001_全部说说_data.json"), found);
    posts->search()->clear();
    QCOMPARE(posts->rows()->size(), held.size());

    // The guestbook, six a page.
    auto* guestbook = show<OwnerListPageModel>(w, "Guestbook");
    QVERIFY(guestbook != nullptr && !guestbook->posts());
    guestbook->didMount();
    QVERIFY(shown(*guestbook));
    QCOMPARE(guestbook->pageText(), QStringLiteral("Page 1 of 3"));
    QCOMPARE(guestbook->messageCards()->rowCount(), 6);

    // The wall holds the posts' pictures once their reading is done, shown from the files.
    auto* wall = show<PictureWallModel>(w, "Pictures");
    QVERIFY(wall != nullptr);
    const int feed_tiles = wall->rowCount();
    QTRY_VERIFY(wall->rowCount() > feed_tiles);
    const QUrl tile(wall->data(wall->index(0), PictureWallModel::PictureSourceRole).toString());
    QVERIFY(tile.isLocalFile());
    QVERIFY(pictures > 0);

    QCOMPARE(w.network.count(), std::size_t{0});
  }

  void an_archive_whose_lists_were_never_walked_shows_them_empty() {
    Shelf shelf;
    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QVERIFY(open_archive(w, QStringLiteral("小红")));
    auto* posts = show<OwnerListPageModel>(w, "AllPosts");
    QVERIFY(posts != nullptr);
    posts->didMount();
    QVERIFY(shown(*posts));
    QVERIFY(posts->pageEmpty());
    QCOMPARE(posts->pageText(), QStringLiteral("Page 1 of 0"));
    auto* summary = show<SummaryModel>(w, "GetContent");
    QVERIFY(summary != nullptr);
    QTest::qWait(200);
    QVERIFY(summary->completeness().isEmpty());
  }

  // The window itself on the two pages, without a QML warning.
  void the_pages_show_without_a_warning() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Shelf shelf;
    OfflineWindow w(shelf.base.path());
    w.app->load_archives();
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, *w.app);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(open_archive(w, QStringLiteral("小明")));
    w.app->changeRoute(NavigationRoute::for_tag("AllPosts"));
    QTRY_VERIFY(
        !testing::find_all_named(window->contentItem(), QStringLiteral("post_card")).isEmpty());
    const auto tiles =
        testing::find_all_named(window->contentItem(), QStringLiteral("post_picture"));
    QVERIFY(!tiles.isEmpty());

    // A tap on a picture opens the viewer over the window; the arrow keys go through the
    // post's pictures and Esc closes it.
    QObject* viewer = testing::find_named(window, QStringLiteral("picture_viewer"));
    QVERIFY(viewer != nullptr);
    QQuickItem* first = tiles.first();
    QTest::mouseClick(
        window, Qt::LeftButton, {},
        first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
    QTRY_VERIFY(viewer->property("opened").toBool());
    const auto count = static_cast<int>(viewer->property("pictures").toList().size());
    QCOMPARE(testing::text_of(testing::find_named(window, QStringLiteral("viewer_position"))),
             QStringLiteral("1 / %1").arg(count));
    QTest::keyClick(window, Qt::Key_Right);
    QTRY_COMPARE(viewer->property("index").toInt(), count > 1 ? 1 : 0);
    QTest::keyClick(window, Qt::Key_Left);
    QTRY_COMPARE(viewer->property("index").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!viewer->property("visible").toBool());
    w.app->changeRoute(NavigationRoute::for_tag("Guestbook"));
    QTRY_VERIFY(!testing::find_all_named(window->contentItem(), QStringLiteral("guestbook_card"))
                     .isEmpty());
  }
};

LOOMHAVEN_QT_SUITE(OwnerListsWindowTest);

}  // namespace loomhaven

#include "owner_lists_window_test.moc"
