// The summary's values from a snapshot: counts, the earliest post, the top person, the
// ranking rows, the interaction lines and the quote text.
#include <QAbstractItemModelTester>
#include <QtTest/QtTest>

#include "app_test_registry.h"
#include "harvest/summary_values.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

// The time may be left out: post("a", {}) makes a message with text and no time, which is enough
// where a test only needs the length of a list.
MessagePtr post(std::string content, std::optional<DateTime> time) {
  auto m = std::make_shared<Message>();
  m->content = std::move(content);
  m->time = time;
  return m;
}

}  // namespace

class SummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void empty_lists_show_zero_and_nothing() {
    const SummaryValues values = summarise(StateSnapshot{}, endpoints);
    // Each line is compared in its three parts, spaces included: the blanks around the number
    // belong to the value, so " 0 " must not become "0" with the blanks moved to the text.
    const std::vector<InteractionLine> expected{
        {"你发布了", " 0 ", "条说说"},
        {"有", " 0 ", "条留言"},
        {"有", " 0 ", "个人与你空间有过交互"},
        {"最早的说说发布在", " 无 ", "，那个时候的你有这么多烦恼嘛"},
        {"和你交互最多的人是", " @无 ", "现在的她/他怎么样了呢"},
    };
    QVERIFY(interaction_lines(values) == expected);
    // The bare value is the placeholder alone. The spaces and the @ seen in " 无 " and " @无 " are
    // put on by interaction_lines.
    QCOMPARE(values.earliest_time, std::string("无"));
    QCOMPARE(values.earliest_content, std::string("无"));
    QVERIFY(values.ranking.empty());
    // No logged-in user yet (a login whose profile failed): the greeting stays empty.
    QVERIFY(values.username.empty() && values.avatar_url.empty());
  }

  void the_earliest_post_is_the_last_of_the_newest_first_list() {
    StateSnapshot snapshot;
    snapshot.now_login_user = std::make_shared<User>("10001", "小明", endpoints);
    // The list must be given newest first, since the earliest post is taken from its end: here the
    // 2015 post, not the 2021 one.
    snapshot.user_says = {post("2021 的说说", DateTime::make(2021, 6, 1, 8, 0, 0)),
                          post("2015 的说说", DateTime::make(2015, 3, 4, 12, 34, 0, 5))};
    snapshot.leaves = {post("a", {}), post("b", {}), post("c", {})};
    snapshot.friends = {std::make_shared<User>("1", "x", endpoints)};
    const SummaryValues values = summarise(snapshot, endpoints);
    QCOMPARE(values.posts, std::size_t{2});
    QCOMPARE(values.leaves, std::size_t{3});
    QCOMPARE(values.people, std::size_t{1});
    // The last argument of DateTime::make, 5, is microseconds and prints padded to six digits,
    // .000005.
    QCOMPARE(values.earliest_time, std::string("2015-03-04 12:34:00.000005"));
    QCOMPARE(values.earliest_content, std::string("2015 的说说"));
    QCOMPARE(values.username, std::string("小明"));
    QCOMPARE(values.avatar_url, std::string("http://127.0.0.1:9/g?b=qq&nk=10001&s=100"));
    QCOMPARE(interaction_lines(values)[0].value, std::string(" 2 "));
    QCOMPARE(interaction_lines(values)[3].value, std::string(" 2015-03-04 12:34:00.000005 "));
  }

  void ranking_rows_are_numbered_with_avatars() {
    StateSnapshot snapshot;
    for (int i = 0; i < 10; ++i) {
      // Counts fall as i rises, so the entries arrive already ranked: i = 0 gives 友0, 500 and 20
      // times, i = 9 gives 友9, 509 and 11 times.
      snapshot.most_interactive_user.push_back(
          RankingEntry{"友" + std::to_string(i), std::to_string(500 + i), 20 - i});
    }
    const SummaryValues values = summarise(snapshot, endpoints);
    QCOMPARE(values.top_person, std::string("友0"));
    QCOMPARE(interaction_lines(values)[4].value, std::string(" @友0 "));
    QCOMPARE(values.ranking.size(), std::size_t{10});
    // The position is the index plus one with a dot, and the entry's uin goes into the nk part of
    // the avatar address.
    QVERIFY((values.ranking.front() ==
             RankingRow{"1.", "http://127.0.0.1:9/g?b=qq&nk=500&s=100", "@友0 交互20次"}));
    QVERIFY((values.ranking.back() ==
             RankingRow{"10.", "http://127.0.0.1:9/g?b=qq&nk=509&s=100", "@友9 交互11次"}));

    SummaryModel model(values);
    // The tester checks the model's indexes, counts and roles when it is built, and reports a
    // breach as a failure of this test.
    QAbstractItemModelTester tester(model.ranking(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.ranking()->rowCount(), 10);
    // Rows count from zero, so index 9 is the tenth row and shows "10.".
    const QModelIndex last = model.ranking()->index(9);
    QCOMPARE(model.ranking()->data(last, RankingModel::PositionRole).toString(),
             QStringLiteral("10."));
    QCOMPARE(model.ranking()->data(last, RankingModel::LabelRole).toString(),
             QStringLiteral("@友9 交互11次"));
  }

  void quote_text_has_two_lines() {
    QCOMPARE(quote_text(Quote{"故地重游就像是刻舟求剑，但只有那年胜过年年", "互联网"}),
             std::string("一言: 故地重游就像是刻舟求剑，但只有那年胜过年年\n出自: 互联网"));
    // Without a quote the text is empty, not the two labels with nothing after them.
    SummaryModel model(SummaryValues{});
    QVERIFY(model.quoteText().isEmpty());
    model.set_quote(Quote{"q", "s"});
    QCOMPARE(model.quoteText(), QStringLiteral("一言: q\n出自: s"));
    // The model hands out each line as a map with the keys text, value and tail. Joined in that
    // order they must read as one sentence, with the spaces coming from the value.
    const QVariantMap first = model.lines().first().toMap();
    QCOMPARE(first.value("text").toString() + first.value("value").toString() +
                 first.value("tail").toString(),
             QStringLiteral("你发布了 0 条说说"));
  }
};

LOOMHAVEN_APP_SUITE(SummaryTest);

}  // namespace loomhaven

#include "summary_test.moc"
