// The pages of the owner's lists: paging over the archive's rows with a page's cards read
// elsewhere (only the newest page asked for is shown), the jump's refusal, a search's
// results paged the same way, the export menu; and what a card shows of a post and of a
// guestbook message (times in the service's time, pictures from the saved files first,
// the thread with each reply under its comment, the counts).
#include <QUrl>
#include <QtTest/QtTest>
#include <fstream>

#include "files/picture_name.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"
#include "support/temp_files.h"
#include "views/owner_card_rows.h"
#include "views/owner_list_page.h"
#include "views/paginated_container.h"
#include "views/qt_text.h"

namespace loomhaven {

namespace {

using sources::SourceKey;

OwnerListPageModel::Rows rows_of(int count) {
  auto rows = std::make_shared<std::vector<std::int64_t>>();
  for (int i = 1; i <= count; ++i) rows->push_back(i * 10);
  return rows;
}

// A page whose reads are answered by the test, as the application answers them later.
struct Page {
  explicit Page(SourceKey source, int rows) : page(source, rows_of(rows), status) {
    page.on_read_page = [this](std::vector<std::int64_t> asked, std::uint64_t ticket) {
      reads.push_back({std::move(asked), ticket});
    };
  }
  // Answers the read of `index` with one card per row, the row in the card's text.
  bool answer(std::size_t index) {
    std::vector<PostCardRow> cards;
    for (const std::int64_t row : reads.at(index).first) {
      PostCardRow card;
      card.content = QString::number(row);
      cards.push_back(card);
    }
    return page.show_posts(reads[index].second, std::move(cards));
  }
  QStringList shown() const {
    QStringList texts;
    for (int r = 0; r < page.postCards()->rowCount(); ++r) {
      texts << page.postCards()
                   ->data(page.postCards()->index(r), PostCardModel::ContentRole)
                   .toString();
    }
    return texts;
  }

  testing::RecordingStatus status;
  OwnerListPageModel page;
  std::vector<std::pair<std::vector<std::int64_t>, std::uint64_t>> reads;
};

sources::PostComment comment(std::string name, std::string text,
                             std::vector<sources::PostComment> replies = {}) {
  return {"",
          "2000" + std::to_string(name.size()),
          std::move(name),
          1714521600,
          std::move(text),
          std::move(replies)};
}

}  // namespace

class OwnerListPageTest : public QObject {
  Q_OBJECT

 private slots:
  void pages_ask_for_their_rows_and_show_only_the_newest_answer() {
    Page p(SourceKey::posts, 10);  // four a page: three pages
    QCOMPARE(p.page.itemsPerPage(), 4);
    QCOMPARE(p.page.pageText(), QString());
    p.page.didMount();
    QCOMPARE(p.page.pageText(), QStringLiteral("Page 1 of 3"));
    QVERIFY(p.page.loading());
    QCOMPARE(p.reads.at(0).first, (std::vector<std::int64_t>{10, 20, 30, 40}));
    QVERIFY(p.answer(0));
    QVERIFY(!p.page.loading());
    QCOMPARE(p.shown(), (QStringList{"10", "20", "30", "40"}));
    QVERIFY(!p.page.previousEnabled());

    // Two pages asked for quickly: the first answer that comes late is dropped.
    p.page.nextPage();
    p.page.nextPage();
    QCOMPARE(p.page.pageText(), QStringLiteral("Page 3 of 3"));
    QVERIFY(!p.page.nextEnabled());
    QCOMPARE(p.reads.at(2).first, (std::vector<std::int64_t>{90, 100}));
    QVERIFY(p.answer(2));
    QVERIFY(!p.answer(1));
    QCOMPARE(p.shown(), (QStringList{"90", "100"}));
    p.page.nextPage();  // at the end: nothing asked
    QCOMPARE(p.reads.size(), std::size_t{3});
  }

  void a_jump_outside_the_pages_is_refused_and_changes_nothing() {
    Page p(SourceKey::guestbook, 13);  // six a page: three pages
    p.page.didMount();
    for (const char* text : {"0", "4", "-1", "2.0", "二", ""}) {
      p.page.jumpToPage(QString::fromUtf8(text));
      QCOMPARE(p.page.currentPage(), 1);
    }
    const auto errors = p.status.messages(status::error);
    QCOMPARE(errors.size(), std::size_t{6});
    QCOMPARE(errors.back(), std::string{PaginatedContainer::invalid_page_text});
    p.page.jumpToPage(QStringLiteral(" ３ "));
    QCOMPARE(p.page.currentPage(), 3);
    QCOMPARE(p.reads.back().first, (std::vector<std::int64_t>{130}));
  }

  void an_empty_list_and_a_search_are_paged_the_same_way() {
    Page p(SourceKey::posts, 0);
    p.page.didMount();
    QCOMPARE(p.page.pageText(), QStringLiteral("Page 1 of 0"));
    QVERIFY(p.page.pageEmpty());
    QVERIFY(p.reads.empty());
    // An empty list has no page of cards to export as HTML.
    QCOMPARE(p.page.exportItems(), (QStringList{"导出为JSON", "导出为Excel", "导出为Markdown"}));

    Page q(SourceKey::posts, 9);
    q.page.didMount();
    q.page.nextPage();
    q.page.show_rows(
        std::make_shared<const std::vector<std::int64_t>>(std::vector<std::int64_t>{70, 20}));
    QCOMPARE(q.page.pageText(), QStringLiteral("Page 1 of 1"));
    QCOMPARE(q.reads.back().first, (std::vector<std::int64_t>{70, 20}));
    QCOMPARE(q.page.rows()->size(), std::size_t{2});
    QCOMPARE(q.page.exportItems().size(), 4);
    q.page.show_all();
    QCOMPARE(q.page.pageText(), QStringLiteral("Page 1 of 3"));
  }

  void an_export_runs_once_until_it_is_finished() {
    Page p(SourceKey::posts, 3);
    std::vector<ExportFormat> started;
    p.page.on_export = [&started](ExportFormat f) { started.push_back(f); };
    p.page.exportAt(3);
    p.page.exportAt(0);  // while the first runs
    QCOMPARE(started, std::vector<ExportFormat>{ExportFormat::html});
    QVERIFY(p.page.exporting());
    p.page.export_finished();
    p.page.exportAt(9);  // no such item
    QCOMPARE(started.size(), std::size_t{1});
  }

  void a_post_card_shows_the_whole_post_with_its_thread() {
    testing::TempDir folder;
    sources::Post post;
    post.tid = "t1";
    post.uin = "10001";
    post.name = "小明";
    post.created = 1714523400;  // 2024-05-01 08:30:00 in the service's time
    post.content = "今天去西湖 <b>散步</b>";
    post.is_private = true;
    post.location = "杭州";
    post.device = "iPhone";
    post.comment_count = 3;
    post.forward_count = 1;
    post.picture_total = 11;
    post.forward = sources::PostForward{"30003", "老王", "原文"};
    post.pictures = {{"http://p/1/b", "http://p/1/l", "http://p/1/m", "http://p/1/s", "1"},
                     {"http://p/2/b", "", "", "", "2"}};
    post.comments = {comment("小红", "好羡慕", {comment("小明", "下次一起")}),
                     comment("阿强", "晚安")};
    // The first picture is saved, the second is not.
    std::filesystem::create_directories(folder.path() / "images");
    std::ofstream(folder.path() / "images" / picture_file_name("http://p/1/b")) << "png";

    const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
    const OwnerCardPlace online{folder.path().string(), {}, &endpoints};
    const PostCardRow row = post_card_row(post, online);
    QCOMPARE(row.time_text, QStringLiteral("2024-05-01 08:30:00"));
    QCOMPARE(row.content, QStringLiteral("今天去西湖 <b>散步</b>"));
    QVERIFY(row.is_private);
    QVERIFY(row.is_forward);
    QCOMPARE(row.forward_name, QStringLiteral("老王"));
    QCOMPARE(row.counts, QStringLiteral("评论 3 · 转发 1 · 图片 11（已备份 2）"));
    QCOMPARE(row.avatar, QString::fromStdString(endpoints.avatar_url("10001")));

    QCOMPARE(row.pictures.size(), 2);
    const QVariantMap saved = row.pictures[0].toMap();
    QVERIFY(QUrl(saved["thumbnail"].toString()).isLocalFile());
    QCOMPARE(saved["full"], saved["thumbnail"]);
    QCOMPARE(saved["address"].toString(), QStringLiteral("http://p/1/b"));
    QCOMPARE(saved["saveName"].toString(), QStringLiteral("2024-05-01 08:30:00 (1)"));
    // Not saved: online, from the web, the largest size for the viewer.
    const QVariantMap web = row.pictures[1].toMap();
    QCOMPARE(web["thumbnail"].toString(), QStringLiteral("http://p/2/b"));
    QCOMPARE(web["full"].toString(), QStringLiteral("http://p/2/b"));

    // Each reply under its comment, marked as a reply.
    QCOMPARE(row.comment_count, 2);
    QStringList thread;
    for (const QVariant& line : row.thread) {
      const QVariantMap m = line.toMap();
      thread << (m["reply"].toBool() ? QStringLiteral("  ") : QString()) + m["name"].toString() +
                    ":" + m["content"].toString();
    }
    QCOMPARE(thread, (QStringList{"小红:好羡慕", "  小明:下次一起", "阿强:晚安"}));

    // Without network, a picture never saved is shown from nowhere.
    PictureSources offline;
    offline.picture = [](const std::string&) { return QString{}; };
    const PostCardRow kept =
        post_card_row(post, OwnerCardPlace{folder.path().string(), offline, &endpoints});
    QVERIFY(QUrl(kept.pictures[0].toMap()["thumbnail"].toString()).isLocalFile());
    QCOMPARE(kept.pictures[1].toMap()["thumbnail"].toString(), QString());
    // A picture with an address that is no web address is never shown nor acted on.
    post.pictures = {{"file:///etc/passwd", "", "", "", "x"}};
    const QVariantMap local = post_card_row(post, online).pictures[0].toMap();
    QCOMPARE(local["thumbnail"].toString(), QString());
    QCOMPARE(local["address"].toString(), QString());
  }

  void a_guestbook_card_shows_the_writer_and_the_owners_replies() {
    const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
    const sources::GuestbookMessage message{"g1",
                                            "20002",
                                            "小红",
                                            1714523400,
                                            "来踩踩\n第二行",
                                            true,
                                            {{"10001", "小明", 1714609800, "谢谢"}}};
    const GuestbookCardRow row = guestbook_card_row(message, OwnerCardPlace{"", {}, &endpoints});
    QCOMPARE(row.name, QStringLiteral("小红"));
    QCOMPARE(row.avatar, QString::fromStdString(endpoints.avatar_url("20002")));
    QCOMPARE(row.time_text, QStringLiteral("2024-05-01 08:30:00"));
    QCOMPARE(row.content, QStringLiteral("来踩踩\n第二行"));
    QVERIFY(row.is_private);
    QCOMPARE(row.replies.size(), 1);
    QCOMPARE(row.replies[0].toMap()["time"].toString(), QStringLiteral("2024-05-02 08:30:00"));
    QCOMPARE(row.replies[0].toMap()["content"].toString(), QStringLiteral("谢谢"));
  }
};

LOOMHAVEN_QT_SUITE(OwnerListPageTest);

}  // namespace loomhaven

#include "owner_list_page_test.moc"
