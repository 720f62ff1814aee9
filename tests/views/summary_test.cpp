// The summary page's model over its values: the ranking's rows, the quote and the values
// with the owner's lists arriving after the page, the interaction lines as QML reads them.
#include <QAbstractItemModelTester>
#include <QtTest/QtTest>

#include "harvest/summary_values.h"
#include "qt_suites.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

// A loopback address, so addresses built from it point at this machine and not at a public
// service.
const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

}  // namespace

class SummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void the_ranking_model_shows_the_rows() {
    StateSnapshot snapshot;
    // The counts fall from 20 to 11, so the last row (i = 9) is at position 10 with 20 - 9 = 11
    // interactions.
    for (int i = 0; i < 10; ++i) {
      snapshot.most_interactive_user.push_back(
          RankingEntry{"友" + std::to_string(i), std::to_string(500 + i), 20 - i});
    }
    SummaryModel model(summarise(snapshot, endpoints));
    // The tester watches the model for as long as it lives and reports a broken model rule as a
    // test failure. It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(model.ranking(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.ranking()->rowCount(), 10);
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
    // A line comes in three parts, text, value and tail, which read as one sentence when joined.
    // With default values the count reads 0 and the line is still there.
    const QVariantMap first = model.lines().first().toMap();
    QCOMPARE(first.value("text").toString() + first.value("value").toString() +
                 first.value("tail").toString(),
             QStringLiteral("你发布了 0 条说说"));
  }

  void the_values_with_the_owner_lists_arrive_after_the_page() {
    StateSnapshot feed;
    feed.most_interactive_user = {RankingEntry{"友", "500", 4}};
    SummaryValues first = summarise(feed, endpoints);
    // Set by hand to stand for what the feed alone knows, so that the later values visibly replace
    // them.
    first.posts = 3;
    first.earliest_content = "动态里最早的";
    SummaryModel model(first);
    // Both spies start after the model has its first values, so they count only what set_values
    // causes.
    QSignalSpy changed(&model, &SummaryModel::valuesChanged);
    QSignalSpy ranking_reset(model.ranking(), &QAbstractItemModel::modelReset);

    // Copied from the first values, so the ranking is equal in both and only the counts and the
    // earliest text differ.
    SummaryValues merged = first;
    merged.posts = 120;
    merged.leaves = 40;
    merged.earliest_content = "列表里最早的";
    model.set_values(merged);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.posts(), 120);
    QCOMPARE(model.earliestContent(), QStringLiteral("列表里最早的"));
    const QVariantList lines = model.lines();
    // The value carries its own spaces, since the parts are joined without any.
    QCOMPARE(lines.at(0).toMap().value("value").toString(), QStringLiteral(" 120 "));
    QCOMPARE(lines.at(1).toMap().value("value").toString(), QStringLiteral(" 40 "));
    // The same ranking keeps its rows.
    QCOMPARE(ranking_reset.count(), 0);

    // One more row makes the ranking differ, so this call must reset the model. The count of 1
    // also confirms that the earlier call added none.
    merged.ranking.push_back(RankingRow{"2.", "", "@又一个 交互1次"});
    model.set_values(merged);
    QCOMPARE(ranking_reset.count(), 1);
    QCOMPARE(model.ranking()->rowCount(), 2);
  }
};

LOOMHAVEN_QT_SUITE(SummaryTest);

}  // namespace loomhaven

#include "summary_test.moc"
