// The list page's model: page arithmetic, the paging buttons, the jump field's check, the
// cards a page shows, and the export menu's items.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include "qt_suites.h"
#include "record_fixtures.h"
#include "support/recording_sinks.h"
#include "views/paginated_container.h"
#include "views/paging.h"
#include "views/qt_text.h"

// The data table of export_items_per_kind_of_list has a column of this type, and QTest keeps
// column values by their metatype. The macro specialises a Qt template, so it has to stand outside
// the loomhaven namespace.
Q_DECLARE_METATYPE(loomhaven::PaginatedContainer::Records)

namespace loomhaven {

using testing::message_records;
using testing::MessageSpec;
using testing::RecordingStatus;
using testing::user_records;

namespace {

// The avatar given to the view for records that have no author.
// message_cards_show_what_each_message_has compares the model's avatar with this exact string.
const std::string placeholder = "http://127.0.0.1:9/50";
// Taken from the view's own constant, so the jump test checks which message is reported and does
// not break when its wording changes.
const QString invalid = to_qstring(PaginatedContainer::invalid_page_text);

// One list page together with the status line it reports to. The order of the members matters:
// status is built before view, which receives it in its constructor, and destroyed after it.
struct Page {
  RecordingStatus status;
  PaginatedContainer view;
  // Mounts the view at once, so a test starts with page 1 already filled. Without didMount() the
  // card models stay empty and the page text is blank, as
  // nothing_shows_before_the_page_is_attached checks.
  Page(PaginatedContainer::Records data, int per_page, CardKind cards = CardKind::user,
       std::string_view title = "好友列表")
      : view(testing::list_of(per_page, cards, title), std::move(data), status, placeholder) {
    view.didMount();
  }
  // Reads the cards through index() and data(), as a delegate would, so the result covers just the
  // page now shown: at 4 a page, 友1 to 友4 and not the whole list.
  QStringList user_names() const {
    QStringList names;
    for (int row = 0; row < view.users()->rowCount(); ++row) {
      names << view.users()->data(view.users()->index(row), UserCardModel::UsernameRole).toString();
    }
    return names;
  }
  // The counterpart of user_names() for message lists. The view keeps two models, and the one that
  // does not match the list's card kind has no rows.
  QStringList contents() const {
    QStringList texts;
    for (int row = 0; row < view.messages()->rowCount(); ++row) {
      texts << view.messages()
                   ->data(view.messages()->index(row), MessageCardModel::ContentRole)
                   .toString();
    }
    return texts;
  }
};

// Both ends are included: (0, 5) gives the six texts m0 to m5, numbered as
// at_most_six_cards_a_page numbers its messages.
QStringList contents_between(int first, int last) {
  QStringList texts;
  for (int i = first; i <= last; ++i) texts << QStringLiteral("m%1").arg(i);
  return texts;
}

}  // namespace

// QTest runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row. The tests build their own view, so no page
// number or report carries over from one to the next.
class PagingTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected counts are rounded up, so a partly filled last page counts as a page: 8 records
  // at 4 a page give 2, and 9 give 3. An empty list has 0 pages, not 1.
  void total_pages_rounds_toward_minus_infinity_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("per_page");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty") << 0 << 4 << 0;
    QTest::newRow("empty, size 1") << 0 << 1 << 0;
    QTest::newRow("one") << 1 << 4 << 1;
    QTest::newRow("four") << 4 << 4 << 1;
    QTest::newRow("five") << 5 << 4 << 2;
    QTest::newRow("eight") << 8 << 4 << 2;
    QTest::newRow("nine") << 9 << 4 << 3;
    QTest::newRow("size 1") << 3 << 1 << 3;
    // 15 records fill two pages of 7 and leave one record over, hence a third page.
    QTest::newRow("size 7") << 15 << 7 << 3;
  }

  // Checks the arithmetic twice, on the free function and through a mounted view, so that the two
  // cannot drift apart.
  void total_pages_rounds_toward_minus_infinity() {
    QFETCH(int, records);
    QFETCH(int, per_page);
    QFETCH(int, pages);
    QCOMPARE(paging::total_pages(static_cast<std::size_t>(records), per_page), pages);
    Page page(user_records(records), per_page);
    QCOMPARE(page.view.totalPages(), pages);
    // The current page starts at 1 even when there are no pages, so the empty rows expect "Page 1
    // of 0".
    QCOMPARE(page.view.pageText(), QStringLiteral("Page 1 of %1").arg(pages));
  }

  // The accepted rows come first, then the refused ones. Blanks around the number, a plus sign, a
  // leading zero and full-width forms are accepted; the number itself must be whole and lie
  // between 1 and 5.
  void jump_data() {
    // 20 people at 4 a page: 5 pages. The view stands on page 2 before each jump; 0 means
    // the jump is refused.
    QTest::addColumn<QString>("typed");
    // 0 can stand for a refusal because it is no valid page number itself.
    QTest::addColumn<int>("page");
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("blanks around") << " 3 " << 3;
    QTest::newRow("tab and newline") << "\t4\n" << 4;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("first") << "1" << 1;
    QTest::newRow("last") << "5" << 5;
    QTest::newRow("leading zero") << "03" << 3;
    // U+FF13 is the full-width digit three, which a Chinese input method can produce in place of
    // the ASCII digit.
    QTest::newRow("full-width three") << QString(QChar(0xFF13)) << 3;
    // U+FF0B and U+FF14 are the full-width plus sign and digit four, so sign and digit are both
    // read in that form.
    QTest::newRow("full-width plus and digits") << QString(QChar(0xFF0B)) + QChar(0xFF14) << 4;
    QTest::newRow("ideographic space") << QString(QChar(0x3000)) + "2" << 2;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("minus one") << "-1" << 0;
    // U+FF0D is the full-width minus; followed by 1 it makes a number below the first page.
    QTest::newRow("full-width minus one") << QString(QChar(0xFF0D)) + "1" << 0;
    QTest::newRow("one past the end") << "6" << 0;
    QTest::newRow("fraction") << "3.0" << 0;
    QTest::newRow("Chinese numeral") << "三" << 0;
    // U+0663 is a decimal digit in Unicode too, so a check that takes any Unicode digit would let
    // this row through. ASCII and full-width digits are accepted, this one is not.
    QTest::newRow("Arabic-Indic three") << QString(QChar(0x0663)) << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks only") << "   " << 0;
    QTest::newRow("sign only") << "+" << 0;
    QTest::newRow("blank after sign") << "- 2" << 0;
    QTest::newRow("inner blank") << "1 2" << 0;
    QTest::newRow("exponent") << "1e1" << 0;
    QTest::newRow("hexadecimal") << "0x2" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // These 21 digits exceed the range of a 64-bit integer, so the overflow itself has to end in a
    // refusal.
    QTest::newRow("too long for any page") << "184467440737095516170" << 0;
    // This is 2^32 + 3. If the value were cut to 32 bits before the range check, it would become 3
    // and pass as a valid page.
    QTest::newRow("wraps to 3 in 32 bits") << "4294967299" << 0;
  }

  // Runs once per row of jump_data on a fresh view, and tells a refused jump from one that is
  // carried out.
  void jump() {
    QFETCH(QString, typed);
    QFETCH(int, page);
    Page p(user_records(20), 4);
    // Leaving page 1 first makes a wrong fallback visible: a refused jump that reset the view to
    // page 1 would go unnoticed if the test started there.
    p.view.nextPage();
    QCOMPARE(p.view.currentPage(), 2);
    const QStringList before = p.user_names();
    p.view.jumpToPage(typed);
    // A refusal must leave the page number, the page text and the cards as they were, and make
    // exactly one report. The size check counts reports of every type, so an extra one that is no
    // error fails it as well.
    if (page == 0) {
      QCOMPARE(p.view.currentPage(), 2);
      QCOMPARE(p.view.pageText(), QStringLiteral("Page 2 of 5"));
      QCOMPARE(p.user_names(), before);
      QCOMPARE(p.status.reports().size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(p.status.reports()[0].message), invalid);
      QCOMPARE(p.status.reports()[0].type, std::string{"ERROR"});
    } else {
      QCOMPARE(p.view.currentPage(), page);
      QCOMPARE(p.view.pageText(), QStringLiteral("Page %1 of 5").arg(page));
      // People are numbered from 1, so page n starts at (n - 1) * 4 + 1: page 3 starts with 友9.
      QCOMPARE(p.user_names().first(), QStringLiteral("友%1").arg((page - 1) * 4 + 1));
      QVERIFY(p.status.reports().empty());
    }
  }

  // Jumping to the current page is not skipped as a no-op: the cards are rebuilt and pageChanged
  // is emitted, once each.
  void a_jump_to_the_page_shown_rebuilds_it_and_reports_nothing() {
    Page p(user_records(9), 4);
    // The spies are made after the view is mounted, so the first filling of the page is not
    // counted.
    QSignalSpy rebuilt(p.view.users(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&p.view, &PaginatedContainer::pageChanged);
    p.view.jumpToPage(QStringLiteral("1"));
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(p.view.currentPage(), 1);
    QVERIFY(p.status.reports().empty());
  }

  // Walks from the first page to the last and one step back, pushing past both ends on the way. A
  // step past an end leaves the page number alone.
  void buttons_at_the_ends() {
    Page p(user_records(9), 4);  // 3 pages
    QVERIFY(!p.view.previousEnabled());
    QVERIFY(p.view.nextEnabled());
    p.view.previousPage();  // nothing before the first page
    QCOMPARE(p.view.currentPage(), 1);
    p.view.nextPage();
    QVERIFY(p.view.previousEnabled());
    QVERIFY(p.view.nextEnabled());
    p.view.nextPage();
    QCOMPARE(p.view.pageText(), QStringLiteral("Page 3 of 3"));
    QVERIFY(p.view.previousEnabled());
    QVERIFY(!p.view.nextEnabled());
    // Two full pages hold eight people, which leaves the ninth alone on the last page.
    QCOMPARE(p.user_names(), QStringList{QStringLiteral("友9")});
    p.view.nextPage();  // nothing after the last
    QCOMPARE(p.view.currentPage(), 3);
    p.view.previousPage();
    QCOMPARE(p.view.currentPage(), 2);
  }

  // Four people fill the single page exactly, so the first page is also the last and both end
  // tests hold at once.
  void a_list_on_one_page_disables_both_buttons() {
    Page p(user_records(4), 4);
    QCOMPARE(p.view.pageText(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!p.view.previousEnabled());
    QVERIFY(!p.view.nextEnabled());
    QCOMPARE(p.user_names().size(), 4);
  }

  // With no records the page number stays 1 while the page count is 0, a pair that no other list
  // produces. The test pins down what the buttons, the models and the jump field do then.
  void an_empty_list() {
    Page p(message_records({}), 2, CardKind::message, "转发列表");
    QCOMPARE(p.view.pageText(), QStringLiteral("Page 1 of 0"));
    QVERIFY(!p.view.previousEnabled());
    // The end test is an equality: ">" stays enabled on page 1 of 0, and does nothing.
    QVERIFY(p.view.nextEnabled());
    p.view.nextPage();
    QCOMPARE(p.view.currentPage(), 1);
    QVERIFY(p.view.pageEmpty());
    QCOMPARE(p.view.messages()->rowCount(), 0);
    QCOMPARE(p.view.users()->rowCount(), 0);
    // Even "1" is refused here, since with 0 pages no number is in range; each of the three
    // attempts reports its own error.
    for (const char* typed : {"1", "0", ""}) p.view.jumpToPage(QString::fromUtf8(typed));
    QCOMPARE(p.status.messages("ERROR").size(), std::size_t{3});
    QCOMPARE(p.view.currentPage(), 1);
  }

  // Builds the view directly, because the Page helper mounts it in its constructor and would hide
  // the state before didMount().
  void nothing_shows_before_the_page_is_attached() {
    RecordingStatus status;
    PaginatedContainer view(testing::list_of(4, CardKind::user, "好友列表"), user_records(5),
                            status, placeholder);
    QCOMPARE(view.users()->rowCount(), 0);
    QCOMPARE(view.pageText(), QString{});
    view.didMount();
    QCOMPARE(view.users()->rowCount(), 4);
  }

  // A page shows six cards at most, but the page size still decides where the next page starts.
  // With 16 messages at 7 a page, m6 and m13 belong to pages 1 and 2 and are not shown on any
  // page.
  void at_most_six_cards_a_page() {
    std::vector<MessageSpec> specs;
    for (int i = 0; i < 16; ++i) specs.push_back({QStringLiteral("m%1").arg(i).toStdString()});
    Page p(message_records(specs), 7, CardKind::message, "说说列表");
    QCOMPARE(p.view.totalPages(), 3);  // the skipped records still count
    QCOMPARE(p.contents(), contents_between(0, 5));
    p.view.nextPage();
    QCOMPARE(p.contents(), contents_between(7, 12));
    p.view.nextPage();
    // The last page starts at record 14 and has two records left, fewer than the limit of six.
    QCOMPARE(p.contents(), contents_between(14, 15));
  }

  void five_friends_at_four_a_page() {
    Page p(user_records(5), 4);
    // The tester watches the model's signals from here on, so the page change below is checked
    // against the rules of item models as well; a violation fails the test.
    QAbstractItemModelTester tester(p.view.users(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(p.user_names(), (QStringList{"友1", "友2", "友3", "友4"}));
    p.view.nextPage();
    QCOMPARE(p.user_names(), QStringList{"友5"});
    // The index is made after the page change, because a model reset invalidates the indexes taken
    // before it.
    const QModelIndex card = p.view.users()->index(0);
    QCOMPARE(p.view.users()->data(card, UserCardModel::UinTextRole).toString(),
             QStringLiteral("QQ: 10005"));
    // The fixture numbers people from 10001, so the fifth has 10005, which must turn up both in
    // the link and in the avatar's address.
    QVERIFY(p.view.users()->data(card, UserCardModel::LinkRole).toString().endsWith("/10005/"));
    QVERIFY(
        p.view.users()->data(card, UserCardModel::AvatarUrlRole).toString().contains("nk=10005"));
  }

  // The four messages differ in what they have, so one page covers the roles with the field
  // present, missing or not fit to show. The braces fill MessageSpec in order: content, picture,
  // second, author, comment.
  void message_cards_show_what_each_message_has() {
    Page p(message_records({
               {"有图", "https://p.example/1.jpg", 1, true, "评论"},
               {"本地路径", "/home/u/http/pic.jpg", 2},
               {"无作者", "http://p.example/3.jpg", 3, false, ""},
               {"数据", "data:image/png;base64,AAAA", 4},
           }),
           7, CardKind::message, "其他列表");
    MessageCardModel* cards = p.view.messages();
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(cards->rowCount(), 4);
    const auto value = [&](int row, int role) { return cards->data(cards->index(row), role); };
    QCOMPARE(value(0, MessageCardModel::UsernameRole).toString(), QStringLiteral("作者"));
    // The fixture fixes the time except for the second, which is 1 in the first message.
    QCOMPARE(value(0, MessageCardModel::TimeTextRole).toString(),
             QStringLiteral("2019-03-04 12:34:01"));
    QCOMPARE(value(0, MessageCardModel::PictureRole).toString(),
             QStringLiteral("https://p.example/1.jpg"));
    // The name for saving the picture is the message's time, in the same form as the time text.
    QCOMPARE(value(0, MessageCardModel::SaveNameRole).toString(),
             QStringLiteral("2019-03-04 12:34:01"));
    QVERIFY(value(0, MessageCardModel::HasCommentRole).toBool());
    QCOMPARE(value(0, MessageCardModel::CommentRole).toString(), QStringLiteral("评论"));
    // A local path, even one holding "http", is never shown.
    QCOMPARE(value(1, MessageCardModel::PictureRole).toString(), QString{});
    QVERIFY(!value(1, MessageCardModel::HasCommentRole).toBool());
    // No author: the placeholder avatar and an empty name; an empty comment is still a line.
    QCOMPARE(value(2, MessageCardModel::AvatarUrlRole).toString(),
             QString::fromStdString(placeholder));
    QCOMPARE(value(2, MessageCardModel::UsernameRole).toString(), QString{});
    QVERIFY(value(2, MessageCardModel::HasCommentRole).toBool());
    QCOMPARE(value(2, MessageCardModel::PictureRole).toString(),
             QStringLiteral("http://p.example/3.jpg"));
    // A picture given as a data: URI is left out just as a local path is; the two pictures that
    // are shown are http and https addresses.
    QCOMPARE(value(3, MessageCardModel::PictureRole).toString(), QString{});
  }

  // The HTML item depends on the records, not on the card kind alone: a list of messages gets it
  // once it holds a message, while people and an empty list stay at three items.
  void export_items_per_kind_of_list_data() {
    QTest::addColumn<PaginatedContainer::Records>("data");
    QTest::addColumn<bool>("messages");
    QTest::addColumn<QStringList>("items");
    const QStringList three{"导出为JSON", "导出为Excel", "导出为Markdown"};
    QTest::newRow("empty message list") << message_records({}) << true << three;
    QTest::newRow("friends") << user_records(3) << false << three;
    QTest::newRow("one message") << message_records({{"x"}}) << true
                                 << three + QStringList{"导出为HTML"};
  }

  void export_items_per_kind_of_list() {
    QFETCH(PaginatedContainer::Records, data);
    QFETCH(bool, messages);
    QFETCH(QStringList, items);
    Page p(data, 2, messages ? CardKind::message : CardKind::user);
    QCOMPARE(p.view.exportItems(), items);
  }

  // The view runs one export at a time: exportAt() hands the format to on_export and stays busy
  // until export_finished() is called. A request made meanwhile is dropped, not queued, so JSON
  // does not appear in the list until it is asked for again.
  void a_second_export_waits_for_the_first() {
    Page p(message_records({{"x"}}), 2, CardKind::message, "说说列表");
    std::vector<ExportFormat> asked;
    p.view.on_export = [&](ExportFormat format) { asked.push_back(format); };
    QSignalSpy busy(&p.view, &PaginatedContainer::exportingChanged);
    // The argument is the position in exportItems(): 0 is JSON, 1 Excel, 2 Markdown and 3 HTML.
    p.view.exportAt(3);
    QVERIFY(p.view.exporting());
    p.view.exportAt(0);  // refused while the first runs
    QCOMPARE(asked, std::vector<ExportFormat>{ExportFormat::html});
    p.view.export_finished();
    QVERIFY(!p.view.exporting());
    p.view.exportAt(1);
    p.view.export_finished();
    p.view.exportAt(2);
    p.view.export_finished();
    p.view.exportAt(0);
    p.view.export_finished();
    p.view.exportAt(4);  // no such item
    QCOMPARE(asked, (std::vector<ExportFormat>{ExportFormat::html, ExportFormat::excel,
                                               ExportFormat::markdown, ExportFormat::json}));
    // Four exports were accepted, each turning the busy state on and off, which makes 8 signals.
    // The refused request and the position past the end must add none.
    QCOMPARE(busy.count(), 8);
  }

  // A list of people has three export items, so position 3, which starts the HTML export in a list
  // of messages, must neither call on_export nor turn busy on.
  void no_html_export_for_a_list_that_has_no_such_item() {
    Page p(user_records(2), 4);
    std::vector<ExportFormat> asked;
    p.view.on_export = [&](ExportFormat format) { asked.push_back(format); };
    p.view.exportAt(3);
    QVERIFY(asked.empty());
    QVERIFY(!p.view.exporting());
  }
};

// Adds the suite to the registry under the name "PagingTest" before main() runs; run_qt_suites()
// finds it by that name.
LOOMHAVEN_QT_SUITE(PagingTest);

}  // namespace loomhaven

#include "paging_test.moc"
