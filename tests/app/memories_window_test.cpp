// The window's memories on an archive written by the core, without any service: the
// summary's 那年今日 and years, a year's review opened from the chart, and its picture
// written into the account's folder, private, and named on the status line.
#include <sys/stat.h>

#include <QImage>
#include <QtTest/QtTest>

#include "memories/review_image.h"
#include "offline_window.h"
#include "qt_suites.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

namespace fs = std::filesystem;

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
};

LOOMHAVEN_QT_SUITE(MemoriesWindowTest);

}  // namespace loomhaven

#include "memories_window_test.moc"
