// The start page's archive list: what each card shows for archives written by the core,
// one that cannot be opened, and the cards shown offscreen without a QML warning.
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest/QtTest>
#include <fstream>

#include "archive/archive_listing.h"
#include "archive_filler/generated_archive.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "support/temp_files.h"
#include "views/archive_list_model.h"

namespace loomhaven {

using testing::find_all_named;
using testing::PageWindow;
using testing::text_of;

namespace {

// Rows keep the order in which find_archives returns the files. The test below addresses them by
// index, so it relies on 10001, 20002 and 30003 coming out as rows 0, 1 and 2.
std::vector<ArchiveRow> rows_under(const std::filesystem::path& base) {
  std::vector<ArchiveRow> rows;
  for (const auto& file : find_archives(base)) {
    rows.push_back(archive_row(read_listing(file, Endpoints::all_at("http://127.0.0.1:9"))));
  }
  return rows;
}

// A role without a value also reads as an empty string here, so isEmpty() on the result covers
// both "no value" and "empty text".
QString role(const ArchiveListModel& model, int row, ArchiveListModel::Role r) {
  return model.data(model.index(row), r).toString();
}

}  // namespace

class ArchiveListTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test drops the failOnWarning patterns after each test function, so they are set in init(),
  // which runs before every one, and not once for the class.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void each_archive_shows_what_it_holds_or_why_it_cannot_be_opened() {
    testing::TempDir base;
    archive_filler::GeneratedAccount first;
    first.uin = "10001";
    first.nickname = "小明";
    first.items = 300;
    archive_filler::write_generated_archive(base.path(), first);
    // Starting from a copy keeps every setting of the first account that is not overwritten below.
    // The stopped outcome is what gives row 1 its "too many requests" text where row 0 says the
    // update succeeded.
    archive_filler::GeneratedAccount second = first;
    second.uin = "20002";
    second.nickname = "小红";
    second.seed = 11;
    second.items = 120;
    second.outcome = HarvestOutcome::stopped;
    archive_filler::write_generated_archive(base.path(), second);
    // A file with the right name and the wrong contents: it must still get a row, with the
    // folder's name in place of a nickname and the reason in ErrorRole.
    std::filesystem::create_directories(base.path() / "30003");
    std::ofstream(base.path() / "30003" / "archive.sqlite") << "not a database";

    ArchiveListModel model;
    model.set_rows(rows_under(base.path()));
    QCOMPARE(model.rowCount(), 3);

    QCOMPARE(role(model, 0, ArchiveListModel::NicknameRole), QStringLiteral("小明"));
    QCOMPARE(role(model, 0, ArchiveListModel::UinTextRole), QStringLiteral("QQ: 10001"));
    QVERIFY(role(model, 0, ArchiveListModel::AvatarRole).startsWith("data:image/png;base64,"));
    // Only the shape of the line is checked, because the numbers come out of the generator.
    QVERIFY(QRegularExpression(
                QStringLiteral("^说说 \\d+ · 留言 \\d+ · 转发 \\d+ · 其他 \\d+ · 好友 \\d+$"))
                .match(role(model, 0, ArchiveListModel::CountsRole))
                .hasMatch());
    QVERIFY(QRegularExpression(
                QStringLiteral("^最新 \\d{4}-\\d\\d-\\d\\d · 最早 \\d{4}-\\d\\d-\\d\\d$"))
                .match(role(model, 0, ArchiveListModel::DatesRole))
                .hasMatch());
    QCOMPARE(role(model, 0, ArchiveListModel::LastUpdateRole),
             QStringLiteral("上次更新：2024-06-01 09:33（成功）"));
    QCOMPARE(
        role(model, 1, ArchiveListModel::LastUpdateRole),
        QStringLiteral("上次更新：2024-06-01 09:33（服务拒绝请求过于频繁，下次从检查点继续）"));
    QVERIFY(role(model, 0, ArchiveListModel::ErrorRole).isEmpty());

    QCOMPARE(role(model, 2, ArchiveListModel::NicknameRole), QStringLiteral("30003"));
    QVERIFY(role(model, 2, ArchiveListModel::ErrorRole).contains("不是 SQLite 数据库"));
    QVERIFY(role(model, 2, ArchiveListModel::CountsRole).isEmpty());

    std::vector<std::string> opened;
    model.on_open = [&opened](const std::string& file) { opened.push_back(file); };
    // Row 2 exists but carries an error, and row 7 lies past the three rows. Neither may reach
    // on_open.
    model.open(2);  // cannot be opened
    model.open(7);
    QVERIFY(opened.empty());
    // Row 0 can be opened, so only the opening flag can be what holds it back. Once the flag is
    // cleared, a call for row 1 goes through.
    model.set_opening(true);
    model.open(0);  // another one opens
    QVERIFY(opened.empty());
    model.set_opening(false);
    model.open(1);
    QCOMPARE(opened, (std::vector<std::string>{Archive::file_in(base.path() / "20002").string()}));

    QQmlEngine engine;
    // The page works on the same model, so on_open is still connected and a click on a card
    // appends to the same list as the direct calls above.
    PageWindow view(engine, QStringLiteral("ArchiveList.qml"), &model, {}, QSize(1000, 600));
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    QTRY_COMPARE(find_all_named(view.item(), "archive_card").size(), 3);
    const auto names = find_all_named(view.item(), "archive_name");
    QCOMPARE(text_of(names[1]), QStringLiteral("小红"));
    const auto buttons = find_all_named(view.item(), "open_archive");
    QVERIFY(buttons[0]->isEnabled());
    // The card that cannot be opened keeps its button, only disabled, so the indexes of the
    // buttons still match the rows.
    QVERIFY(!buttons[2]->isEnabled());
    QCOMPARE(find_all_named(view.item(), "archive_error").size(), 1);
    // mouseClick wants window coordinates, so the button's centre is mapped from its own
    // coordinates to the scene. The list already holds 20002 from the direct call, which makes
    // this click's entry the second.
    QTest::mouseClick(&view.window(), Qt::LeftButton, {},
                      buttons[0]
                          ->mapToScene(QPointF(buttons[0]->width() / 2, buttons[0]->height() / 2))
                          .toPoint());
    QTRY_COMPARE(opened.size(), std::size_t{2});
    QCOMPARE(opened[1], Archive::file_in(base.path() / "10001").string());
  }

  void an_empty_base_folder_says_so() {
    QQmlEngine engine;
    ArchiveListModel model;
    PageWindow view(engine, QStringLiteral("ArchiveList.qml"), &model, {}, QSize(1000, 300));
    QVERIFY(view.item() != nullptr);
    QTRY_VERIFY(testing::find_named(view.item(), "no_archives")->property("visible").toBool());
    // While the list is loading, no rows does not yet mean no archives, so the message has to go
    // away although the model is still empty.
    model.set_loading(true);
    QTRY_VERIFY(!testing::find_named(view.item(), "no_archives")->property("visible").toBool());
  }
};

LOOMHAVEN_QT_SUITE(ArchiveListTest);

}  // namespace loomhaven

#include "archive_list_test.moc"
