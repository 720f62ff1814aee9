// The window's memories on an archive written by the core, without any service: the
// summary's 那年今日 and years, a year's review opened from the chart, and its picture
// written into the account's folder, private, and named on the status line; with the
// owner's post list and guestbook in the archive, the summary's counts, chart and review
// counting each post and guestbook message once.
#include <sys/stat.h>

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "app_harness.h"
#include "archive/archive.h"
#include "archive/held_source_lists.h"
#include "harvest/post_processing.h"
#include "memories/owner_history.h"
#include "memories/review_image.h"
#include "offline_window.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

namespace fs = std::filesystem;

// The feed's lists of the archive, and the same with the owner's lists, as the core makes
// them: what the summary shows before and after it read the owner's lists.
struct ArchiveLists {
  StateSnapshot feed;
  StateSnapshot merged;
  std::size_t posts = 0;
};

ArchiveLists lists_of(const fs::path& file, const archive_filler::GeneratedAccount& account) {
  Archive archive(file);
  SessionState state;
  state.set_login_user(std::make_shared<User>(account.uin, account.nickname));
  archive.load_into(state, Endpoints::from_build());
  testing::RecordingStatus status;
  clean_content(state, status);
  ArchiveLists lists;
  lists.feed = state.snapshot();
  const sources::SourceLists owner = held_source_lists(archive);
  lists.merged = memories::with_owner_lists(lists.feed, owner);
  lists.posts = owner.posts ? owner.posts->size() : 0;
  return lists;
}

int bars_total(const YearsChartModel& chart) {
  int total = 0;
  for (const QVariant& bar : chart.bars()) total += bar.toMap().value("count").toInt();
  return total;
}

}  // namespace

class MemoriesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void a_year_of_an_archive_is_reviewed_and_kept_as_a_picture() {
    testing::TempDir base;
    archive_filler::GeneratedAccount account;
    account.uin = "10001";
    account.nickname = "小明";
    account.items = 300;
    archive_filler::write_generated_archive(base.path(), account);
    testing::OfflineWindow w(base.path());
    w.app->load_archives();
    QVERIFY(testing::open_archive(w, QStringLiteral("小明")));
    auto* summary = qobject_cast<SummaryModel*>(w.app->page());
    QVERIFY(summary != nullptr);
    // The items are gathered off the UI thread; the card follows.
    QTRY_VERIFY(summary->onThisDay() != nullptr);
    QVERIFY(summary->reviewNote().isEmpty());

    // The generated feed's items all lie in 2024: its bar opens the review.
    QCOMPARE(summary->years()->bars().size(), 1);
    summary->years()->tapBar(0);
    QVERIFY(summary->review() != nullptr);
    QCOMPARE(summary->review()->year(), 2024);
    QVERIFY(summary->review()->totals().last().toMap().value("count").toInt() > 100);

    QImage drawn(memories::review_image_width, 700, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    summary->review()->saveImage(drawn);
    const fs::path file = base.path() / "10001" / "10001_年度回顾_2024.png";
    QTRY_VERIFY(w.reports_starting(QStringLiteral("年度回顾已保存为图片：")) == 1);
    QVERIFY(w.reports().contains(QStringLiteral("年度回顾已保存为图片：") +
                                 QString::fromStdString(file.string())));
    struct stat info {};
    QCOMPARE(::stat(file.c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
    const QImage read(QString::fromStdString(file.string()));
    QCOMPARE(read.width(), memories::review_image_width);
    QCOMPARE(w.network.count(), std::size_t{0});
  }

  void the_summary_counts_each_post_and_message_once_when_the_archive_holds_the_owner_lists() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    testing::TempDir base;
    archive_filler::GeneratedAccount account;
    account.uin = "10001";
    account.nickname = "小明";
    account.items = 300;
    account.owner_lists = true;
    account.guestbook = 25;
    const ArchiveLists lists =
        lists_of(archive_filler::write_generated_archive(base.path(), account), account);
    const int posts = static_cast<int>(lists.posts);
    // The list holds posts the feed never showed; the double's feed shows none of the
    // guestbook's messages.
    QVERIFY(posts > static_cast<int>(lists.feed.user_says.size()));
    QCOMPARE(lists.merged.user_says.size(), lists.posts);
    const int leaves = static_cast<int>(lists.feed.leaves.size()) + account.guestbook;
    QCOMPARE(static_cast<int>(lists.merged.leaves.size()), leaves);

    testing::OfflineWindow w(base.path());
    w.app->load_archives();
    QQmlApplicationEngine engine;
    QQuickWindow* window = testing::load_main_window(engine, *w.app);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(testing::open_archive(w, QStringLiteral("小明")));
    auto* summary = qobject_cast<SummaryModel*>(w.app->page());
    QVERIFY(summary != nullptr);

    // The counts arrive with the memories, read off the UI thread, and the page shows them.
    QTRY_VERIFY(summary->onThisDay() != nullptr);
    QCOMPARE(summary->posts(), posts);
    QCOMPARE(summary->leaves(), leaves);
    QCOMPARE(summary->people(), static_cast<int>(lists.feed.friends.size()));
    const auto lines = testing::find_all_named(window->contentItem(), "interaction_line");
    QVERIFY(lines.size() >= 2);
    QVERIFY(testing::text_of(lines[0]).contains(QStringLiteral("&nbsp;%1&nbsp;").arg(posts)));
    QVERIFY(testing::text_of(lines[1]).contains(QStringLiteral("&nbsp;%1&nbsp;").arg(leaves)));
    // The first post is the list's oldest, which the feed may never have shown.
    const Message& oldest = *lists.merged.user_says.back();
    QCOMPARE(testing::text_of(testing::find_named(window, "earliest_content")),
             QString::fromStdString(*oldest.content));
    QCOMPARE(summary->earliestTime(), QString::fromStdString(oldest.time->to_text()));
    // The ranking stays the feed's.
    QCOMPARE(summary->topPerson(),
             QString::fromStdString(lists.feed.most_interactive_user.front().username));

    // The chart counts every post once, and so does the year's review.
    QCOMPARE(bars_total(*summary->years()), posts);
    QCOMPARE(summary->years()->bars().size(), 1);
    summary->years()->tapBar(0);
    QVERIFY(summary->review() != nullptr);
    const QVariantList totals = summary->review()->totals();
    QCOMPARE(totals.first().toMap().value("count").toInt(), posts);
    QCOMPARE(totals.at(1).toMap().value("count").toInt(), leaves);
    QCOMPARE(w.network.count(), std::size_t{0});
  }
};

LOOMHAVEN_QT_SUITE(MemoriesWindowTest);

}  // namespace loomhaven

#include "memories_window_test.moc"
