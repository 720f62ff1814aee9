// The search bar's and the years chart's view-models through their own interface, and
// both components shown offscreen without a QML warning.
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest/QtTest>
#include <optional>

#include "qml_helpers.h"
#include "qt_suites.h"
#include "support/recording_sinks.h"
#include "views/search_filter_model.h"
#include "views/years_chart_model.h"

namespace loomhaven {

using testing::find_named;
using testing::PageWindow;
using testing::press;

namespace {

// Each year's total equals the sum of its months: 2 in January and 3 in December make the 5 of
// 2019. 2020 has no posts and lies between two years that have some, so the tests see that an
// empty year keeps its bar.
std::vector<YearPosts> three_years() {
  YearPosts y2019{2019, 5, {}};
  y2019.months[0] = 2;
  y2019.months[11] = 3;
  YearPosts y2021{2021, 4, {}};
  y2021.months[6] = 4;
  return {y2019, YearPosts{2020, 0, {}}, y2021};
}

// Reads the labels from the maps that the chart's QML gets, in the order of the bars.
QStringList labels(const YearsChartModel& chart) {
  QStringList out;
  for (const QVariant& bar : chart.bars()) out << bar.toMap().value("label").toString();
  return out;
}

// The counts belong to whatever bars() gives at the moment: years at first, months once a year is
// selected.
QList<int> counts(const YearsChartModel& chart) {
  QList<int> out;
  for (const QVariant& bar : chart.bars()) out << bar.toMap().value("count").toInt();
  return out;
}

// The model puts an entry for everyone in front of these two, so index 1 picks 10001 and index 2
// picks 20002.
std::vector<SearchFilterModel::Person> two_people() {
  return {{"10001", "小红"}, {"20002", "小刚"}};
}

// What the model handed on: the filter of a search, or a clear.
struct Handed {
  std::vector<MessageFilter> searches;
  // Kept in step with searches: tickets[i] belongs to searches[i]. The tests hand a ticket back
  // through accept() to play the answer to that search.
  std::vector<std::uint64_t> tickets;
  int clears = 0;
};

// The callbacks keep a reference to `handed`, so it has to exist whenever the model calls them.
void follow(SearchFilterModel& model, Handed& handed) {
  model.on_search = [&handed](const MessageFilter& filter, std::uint64_t ticket) {
    handed.searches.push_back(filter);
    handed.tickets.push_back(ticket);
  };
  model.on_clear = [&handed] { ++handed.clears; };
}

}  // namespace

// Part of the tests call the view-models directly, and part drive the same models through the QML
// components. The tests make their own models, so no ticket or selected year is carried over.
class SearchAndChartTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls init() before each test function and drops the pattern after it, so it has to be
  // set anew each time. The pattern matches any text, so a QML warning fails the test, as does the
  // one PageWindow prints when a page cannot be created.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  // Follows the chart from the years to the months and back, then taps where nothing may happen. A
  // selected year of 0 means that the years are shown.
  void the_chart_shows_years_then_the_months_of_the_year_tapped() {
    YearsChartModel chart(three_years());
    QSignalSpy changed(&chart, &YearsChartModel::barsChanged);
    QVERIFY(!chart.empty());
    QCOMPARE(labels(chart), (QStringList{"2019", "2020", "2021"}));
    QCOMPARE(counts(chart), (QList<int>{5, 0, 4}));
    QCOMPARE(chart.maxCount(), 5);
    QCOMPARE(chart.title(), QStringLiteral("每年发布的说说"));

    // Positions count from 0, so 2 is the third bar, 2021.
    chart.tapBar(2);
    QCOMPARE(chart.selectedYear(), 2021);
    QCOMPARE(chart.title(), QStringLiteral("2021年每月发布的说说"));
    QCOMPARE(labels(chart).size(), 12);
    QCOMPARE(labels(chart).first(), QStringLiteral("1月"));
    QCOMPARE(labels(chart).last(), QStringLiteral("12月"));
    // The posts sit at index 6, which is July; months without posts keep a bar of 0, so there are
    // twelve bars for any year.
    QCOMPARE(counts(chart), (QList<int>{0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}));
    QCOMPARE(chart.maxCount(), 4);
    // A tap on a month changes nothing.
    chart.tapBar(0);
    QCOMPARE(chart.selectedYear(), 2021);

    chart.showYears();
    QCOMPARE(chart.selectedYear(), 0);
    chart.tapBar(0);
    // The other year with posts shows that the months are taken from the bar tapped: January and
    // December of 2019, at the two ends of the row.
    QCOMPARE(counts(chart), (QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    chart.showYears();
    // Taps beside the bars change nothing.
    chart.tapBar(-1);
    chart.tapBar(3);
    QCOMPARE(chart.selectedYear(), 0);
    // Two taps on a year and two returns to the years make 4 changes. The tap on a month and the
    // two beside the bars must emit nothing.
    QCOMPARE(changed.count(), 4);

    const YearsChartModel empty({});
    QVERIFY(empty.empty());
    QVERIFY(empty.bars().isEmpty());
    // The maximum of an empty chart is 1 and not 0, so a bar height can be divided by it.
    QCOMPARE(empty.maxCount(), 1);
  }

  // Sends a real mouse click through the window, so it covers the step from a point on the canvas
  // to a bar, which the test above passes over by calling tapBar().
  void the_chart_is_drawn_and_a_tap_on_a_bar_shows_its_months() {
    QQmlEngine engine;
    // Declared before the window, so the model outlives the page that is bound to it.
    YearsChartModel chart(three_years());
    PageWindow view(engine, QStringLiteral("YearsChart.qml"), &chart, {}, QSize(600, 300));
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    auto* canvas = qobject_cast<QQuickItem*>(find_named(view.item(), "years_canvas"));
    QVERIFY(canvas != nullptr);
    // The canvas gets its width from the layout, which may come after the window is exposed; a
    // point worked out from a width of 0 would miss the bar.
    QTRY_VERIFY(canvas->width() > 0);
    // The third of three equal slots.
    const QPointF third =
        canvas->mapToScene(QPointF(canvas->width() * 5 / 6, canvas->height() / 2));
    // The middle of the third slot lies at 2.5 / 3, or 5/6, of the width: 500 on a canvas 600
    // wide.
    QTest::mouseClick(&view.window(), Qt::LeftButton, {}, third.toPoint());
    QTRY_COMPARE(chart.selectedYear(), 2021);
    QVERIFY(press(view.item(), "chart_back"));
    QTRY_COMPARE(chart.selectedYear(), 0);

    YearsChartModel none({});
    PageWindow empty_view(engine, QStringLiteral("YearsChart.qml"), &none, {}, QSize(600, 300));
    QVERIFY(empty_view.item() != nullptr);
    QTRY_VERIFY(find_named(empty_view.item(), "chart_empty")->property("visible").toBool());
  }

  // The first five columns are what the user enters, the others what must come out. Person 0 means
  // everyone, and an empty expected value means that this part of the filter is not set.
  void the_bar_reads_what_was_typed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("until");
    QTest::addColumn<int>("person");
    QTest::addColumn<bool>("text_only");
    // What is handed on: "search", "clear" or "refused" (with the status line's report).
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("expected_text");
    QTest::addColumn<QString>("expected_from");
    QTest::addColumn<QString>("expected_until");
    QTest::addColumn<QString>("expected_person");
    QTest::addColumn<QString>("report");

    // The blanks, the OR and the quotes must reach the filter untouched; the model neither trims
    // nor interprets the text.
    QTest::newRow("text as typed") << " a OR \"b\" "
                                   << ""
                                   << "" << 0 << false << "search"
                                   << " a OR \"b\" "
                                   << ""
                                   << ""
                                   << ""
                                   << "";
    // A date stands for its whole period: the year 2019 as a start becomes its first moment, and a
    // day as an end runs to its last microsecond, so posts of that day are included.
    QTest::newRow("dates") << ""
                           << "2019"
                           << "2019-03-04" << 0 << false << "search"
                           << ""
                           << "2019-01-01 00:00:00"
                           << "2019-03-04 23:59:59.999999"
                           << ""
                           << "";
    QTest::newRow("a person") << ""
                              << ""
                              << "" << 2 << false << "search"
                              << ""
                              << ""
                              << ""
                              << "20002"
                              << "";
    // The year may carry the 年 sign, and the parts filled in go into one filter together.
    QTest::newRow("everything") << "火锅"
                                << "2020年"
                                << "" << 1 << false << "search"
                                << "火锅"
                                << "2020-01-01 00:00:00"
                                << ""
                                << "10001"
                                << "";
    // A blank date counts as not given. With nothing left to filter by, the model clears the
    // search and does not search for everything.
    QTest::newRow("nothing clears") << ""
                                    << " "
                                    << "" << 0 << false << "clear"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    // A date that cannot be read stops the whole search, even though the text alone would have
    // made a valid one. The report repeats what was typed.
    QTest::newRow("a date that cannot be read") << "x"
                                                << "去年"
                                                << "" << 0 << false << "refused"
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "起始日期无法识别：去年（例如 2019-03-04）";
    // Each date is readable by itself; the pair is refused because 2021 begins after 2020 has
    // ended.
    QTest::newRow("dates the wrong way round") << ""
                                               << "2021"
                                               << "2020" << 0 << false << "refused"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "起始日期晚于结束日期";
    // With text_only set, the dates and the person are ignored: the unreadable date that is
    // refused above raises no error here.
    QTest::newRow("the people list takes the text only") << "小"
                                                         << "去年"
                                                         << "" << 1 << true << "search"
                                                         << "小"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "";
    // The list has the entries 0 to 2, so 9 picks nobody; as nothing else is set, the outcome is a
    // clear.
    QTest::newRow("a person index past the list is no person") << ""
                                                               << ""
                                                               << "" << 9 << false << "clear"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "";
  }

  // Applies one row of input and checks all the ways out at once: the searches handed on, the
  // clears and the error reports.
  void the_bar_reads_what_was_typed() {
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, until);
    QFETCH(int, person);
    QFETCH(bool, text_only);
    QFETCH(QString, outcome);
    testing::RecordingStatus status;
    SearchFilterModel model(two_people(), text_only, status);
    Handed handed;
    follow(model, handed);

    model.apply(text, from, until, person);

    if (outcome == "search") {
      QCOMPARE(handed.searches.size(), std::size_t{1});
      const MessageFilter& filter = handed.searches[0];
      // QTEST compares with the column of that name in the current row, so the expected values
      // need no QFETCH.
      QTEST(QString::fromStdString(filter.text), "expected_text");
      // A bound that is not set is turned into an empty string, which is how the table writes it.
      QTEST(filter.from ? QString::fromStdString(filter.from->to_text()) : QString(),
            "expected_from");
      QTEST(filter.until ? QString::fromStdString(filter.until->to_text()) : QString(),
            "expected_until");
      QTEST(QString::fromStdString(filter.person_uin.value_or("")), "expected_person");
      // The model stays busy from the moment a search is handed on until its answer is accepted; a
      // clear or a refusal must not leave it busy.
      QVERIFY(model.busy());
    } else {
      QVERIFY(handed.searches.empty());
      QVERIFY(!model.busy());
    }
    // A refused row expects neither a search nor a clear, so a mistyped date leaves the list as it
    // is.
    QCOMPARE(handed.clears, outcome == "clear" ? 1 : 0);
    QFETCH(QString, report);
    const auto errors = status.messages("ERROR");
    if (report.isEmpty()) {
      QVERIFY(errors.empty());
    } else {
      QCOMPARE(errors.size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(errors[0]), report);
    }
  }

  // Searches may be answered late or out of order. Each one carries a ticket, and accept() takes
  // the answer to the newest search alone; it returns false for an older one, which the caller
  // must then not show.
  void only_the_newest_answer_is_shown() {
    testing::RecordingStatus status;
    SearchFilterModel model(two_people(), false, status);
    Handed handed;
    follow(model, handed);
    // The entry for everyone comes first, followed by the two people.
    QCOMPARE(model.people().size(), 3);
    QCOMPARE(model.people()[0].toMap().value("label").toString(), QStringLiteral("所有人"));
    QCOMPARE(model.people()[2].toMap().value("label").toString(), QStringLiteral("小刚（20002）"));

    model.apply("北京", "", "", 0);
    model.apply("上海", "", "", 0);
    QCOMPARE(handed.tickets.size(), std::size_t{2});
    // The count of 7 belongs to the first search and must not reach the summary; the model goes on
    // waiting for the second.
    QVERIFY(!model.accept(handed.tickets[0], 7));  // overtaken
    QVERIFY(model.busy());
    QVERIFY(model.accept(handed.tickets[1], 3));
    QVERIFY(!model.busy());
    QVERIFY(model.active());
    QCOMPARE(model.summary(), QStringLiteral("找到 3 条"));

    model.apply("无人写过", "", "", 0);
    // An answer without hits is still accepted, and gets a sentence of its own in place of a count
    // of 0.
    QVERIFY(model.accept(handed.tickets[2], 0));
    QCOMPARE(model.summary(), QStringLiteral("没有找到符合条件的内容"));

    model.apply("广州", "", "", 0);
    model.clear();
    // clear() makes the open ticket stale just as a newer search does, so a late answer cannot
    // bring the filter back.
    QVERIFY(!model.accept(handed.tickets[3], 5));  // cleared meanwhile
    QVERIFY(!model.active());
    QVERIFY(model.summary().isEmpty());
  }

  // Checks the wiring of the search bar: its fields reach apply(), the summary follows the model,
  // and the clear button resets both the model and the fields.
  void the_bar_asks_and_clears() {
    QQmlEngine engine;
    testing::RecordingStatus status;
    SearchFilterModel model(two_people(), false, status);
    Handed handed;
    follow(model, handed);
    PageWindow view(engine, QStringLiteral("SearchBar.qml"), &model, {}, QSize(1000, 60));
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));

    find_named(view.item(), "search_text")->setProperty("text", QStringLiteral("OR \"x"));
    find_named(view.item(), "search_person")->setProperty("currentIndex", 1);
    QVERIFY(press(view.item(), "search_button"));
    // Exactly one search: setting the text and picking a person do not start one before the button
    // is pressed.
    QCOMPARE(handed.searches.size(), std::size_t{1});
    QCOMPARE(handed.searches[0].text, std::string("OR \"x"));
    QCOMPARE(handed.searches[0].person_uin, std::optional<std::string>("10001"));
    QVERIFY(model.accept(handed.tickets[0], 2));
    QTRY_COMPARE(find_named(view.item(), "search_summary")->property("text").toString(),
                 QStringLiteral("找到 2 条"));

    // Emptying the text leaves the person's filter.
    find_named(view.item(), "search_text")->setProperty("text", QString());
    // No button was pressed this time: emptying the text field starts the second search by itself.
    QCOMPARE(handed.searches.size(), std::size_t{2});
    QCOMPARE(handed.searches[1].text, std::string());
    QCOMPARE(handed.searches[1].person_uin, std::optional<std::string>("10001"));

    QVERIFY(press(view.item(), "search_clear"));
    QCOMPARE(handed.clears, 1);
    // The person's choice has to go back to everyone too, or the next search would still filter by
    // 10001.
    QCOMPARE(find_named(view.item(), "search_person")->property("currentIndex").toInt(), 0);
    QVERIFY(!model.active());
  }
};

// Registered by its class name, which is what ctest passes to run this suite alone.
LOOMHAVEN_QT_SUITE(SearchAndChartTest);

}  // namespace loomhaven

#include "search_and_chart_test.moc"
