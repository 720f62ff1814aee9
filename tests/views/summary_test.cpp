// The summary page's model over its values: the ranking's rows, the quote arriving after
// the page, the interaction lines as QML reads them.
#include <QAbstractItemModelTester>
#include <QtTest/QtTest>

#include "harvest/summary_values.h"
#include "qt_suites.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

// Checks SummaryModel on values built in memory, with no window and no archive. One test passes a
// snapshot through summarise() and reads the ranking back by role; the other starts from empty
// values and adds a quote later.
const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

}  // namespace

// Qt Test runs the private slots as the tests. A Q_OBJECT class declared in a .cpp file needs its
// moc output included at the end.
class SummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void the_ranking_model_shows_the_rows() {
    StateSnapshot snapshot;
    for (int i = 0; i < 10; ++i) {
      snapshot.most_interactive_user.push_back(
          RankingEntry{"友" + std::to_string(i), std::to_string(500 + i), 20 - i});
    }
    SummaryModel model(summarise(snapshot, endpoints));
    // Runs its consistency checks on construction and reports a broken model rule as a test
    // failure.
    QAbstractItemModelTester tester(model.ranking(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.ranking()->rowCount(), 10);
    // Row 9 holds the entry built with i = 9: the position is 9 + 1 and the count 20 - 9 = 11.
    const QModelIndex last = model.ranking()->index(9);
    QCOMPARE(model.ranking()->data(last, RankingModel::PositionRole).toString(),
             QStringLiteral("10."));
    QCOMPARE(model.ranking()->data(last, RankingModel::LabelRole).toString(),
             QStringLiteral("@友9 交互11次"));
  }

  void the_quote_arrives_after_the_page() {
    SummaryModel model(SummaryValues{});
    QVERIFY(model.quoteText().isEmpty());
    model.set_quote(Quote{"q", "s"});
    QCOMPARE(model.quoteText(), QStringLiteral("一言: q\n出自: s"));
    const QVariantMap first = model.lines().first().toMap();
    QCOMPARE(first.value("text").toString() + first.value("value").toString() +
                 first.value("tail").toString(),
             QStringLiteral("你发布了 0 条说说"));
  }
};

LOOMHAVEN_QT_SUITE(SummaryTest);

}  // namespace loomhaven

#include "summary_test.moc"
