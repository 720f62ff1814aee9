// The window's memories: the summary's 那年今日 card, the chart's years opening their review,
// the year page's figures as QML reads them, and "保存为图片" drawing the page at the
// picture's width.
#include <QImage>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include "memories/on_this_day.h"
#include "memories/review_image.h"
#include "memories/year_review.h"
#include "qml_helpers.h"
#include "qt_suites.h"
#include "support/message_builder.h"
#include "views/summary_model.h"

namespace loomhaven {

namespace {

using testing::a_message;
using testing::find_all_named;
using testing::find_named;
using testing::MessageBuilder;
using testing::PageWindow;
using testing::press;
using testing::text_of;

const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

MessagePtr message(const std::string& uin, const std::string& name, DateTime time, TimeGrain grain,
                   const std::string& text, const std::string& picture = {}) {
  MessageBuilder message = a_message().by(uin, name, endpoints).at(time, grain).saying(text);
  if (!picture.empty()) message.with_picture(picture);
  return message;
}

// The owner 10000 in 2019 and 2020, a friend's guestbook messages, and one post whose
// time is known only roughly.
StateSnapshot account() {
  StateSnapshot lists;
  lists.now_login_user = std::make_shared<User>("10000", "Ann", endpoints);
  lists.save_path = "/nowhere";
  // The dates are chosen for the checks below: 1 June occurs in both years, one post there has no
  // hour, and the March post is rough, so it must stay out of the 2020 figures.
  lists.user_says = {
      message("10000", "Ann", {2020, 6, 1, 9, 0}, TimeGrain::hour, "二〇年的说说",
              "http://127.0.0.1:9/p/1.jpg"),
      message("10000", "Ann", {2020, 3, 2, 0, 0}, TimeGrain::rough, "大约三月"),
      message("10000", "Ann", {2019, 6, 1, 0, 0}, TimeGrain::day, "一九年六月一日，只有日期"),
      message("10000", "Ann", {2019, 1, 7, 22, 15}, TimeGrain::hour, "一九年的第一条说说"),
  };
  lists.leaves = {
      message("20001", "Bob", {2020, 6, 2, 8, 0}, TimeGrain::hour, "Bob 的留言"),
      message("20001", "Bob", {2019, 6, 1, 21, 0}, TimeGrain::hour, "Bob 一九年的留言"),
  };
  return lists;
}

PictureSources on_disk() {
  PictureSources sources;
  sources.picture = [](const std::string& address) {
    return QStringLiteral("file:///kept/") + QString::fromStdString(address).section('/', -1);
  };
  return sources;
}

// Nothing to load: every picture and avatar stands in by its name or not at all.
PictureSources nothing_loaded() {
  PictureSources sources;
  sources.picture = [](const std::string&) { return QString{}; };
  sources.avatar = [](const std::string&) { return QString{}; };
  return sources;
}

// Reads one key from each map as text, so counts compare as "1" or "0". A missing key gives an
// empty string and not a shorter list, so positions still match.
QStringList labels_of(const QVariantList& maps, const char* key) {
  QStringList out;
  for (const QVariant& v : maps) out.append(v.toMap().value(QString::fromLatin1(key)).toString());
  return out;
}

}  // namespace

class MemoriesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

  void the_card_shows_each_earlier_year_with_its_cards() {
    const StateSnapshot lists = account();
    const memories::MemoryItems items = memories::memory_items(lists);
    // Seen from 2021-06-01, 2020 gives one card and 2019 gives two: the post known only by its day
    // and Bob's message of that evening. Bob's message of 2020-06-02 is a day off and must not
    // appear.
    OnThisDayModel card(memories::on_this_day(items, {2021, 6, 1}), lists,
                        endpoints.placeholder_avatar, on_disk());
    QCOMPARE(card.heading(), QStringLiteral("6月1日"));
    QVERIFY(!card.empty());
    QCOMPARE(labels_of(card.years(), "label"),
             (QStringList{"1 年前的今天 · 2020", "2 年前的今天 · 2019"}));
    // The models travel through QML as pointers inside a QVariant. value() gives null when the
    // type does not match, hence the check before use.
    auto* cards2020 = card.years().at(0).toMap().value("cards").value<MessageCardModel*>();
    QVERIFY(cards2020 != nullptr);
    QCOMPARE(cards2020->rowCount(), 1);
    const QModelIndex first = cards2020->index(0);
    QCOMPARE(cards2020->data(first, MessageCardModel::ContentRole).toString(),
             QStringLiteral("二〇年的说说"));
    QCOMPARE(cards2020->data(first, MessageCardModel::PictureSourceRole).toString(),
             QStringLiteral("file:///kept/1.jpg"));
    auto* cards2019 = card.years().at(1).toMap().value("cards").value<MessageCardModel*>();
    QCOMPARE(cards2019->rowCount(), 2);

    // No item lies within a week of 1 September in any year, so the card is empty and its heading
    // says so instead of naming the day.
    OnThisDayModel none(memories::on_this_day(items, {2021, 9, 1}), lists,
                        endpoints.placeholder_avatar, {});
    QVERIFY(none.empty());
    QCOMPARE(none.heading(), QStringLiteral("前后一周都没有往年的内容"));
  }

  void the_year_page_reads_the_reviews_figures() {
    const StateSnapshot lists = account();
    const memories::MemoryItems items = memories::memory_items(lists);
    // The predicate accepts any item that has a picture address. Only the post of 2020-06-01 has
    // one, which is why pictures() and pictureCount() below come to one.
    const auto review = memories::year_review(
        items, 2020, "10000",
        [](const memories::MemoryItem& item) { return !item.picture.empty(); });
    QVERIFY(review.has_value());
    YearReviewModel page(*review, lists, endpoints, on_disk());
    QCOMPARE(page.title(), QStringLiteral("2020 年度回顾"));
    QCOMPARE(labels_of(page.totals(), "name"), (QStringList{"说说", "留言", "转发", "合计"}));
    // One post and one guestbook message: the rough March post is not counted.
    QCOMPARE(labels_of(page.totals(), "count"), (QStringList{"1", "1", "0", "2"}));
    // 2019 has two posts and one message, so 2020 compares as 1 against 2, 1 against 1 and, in
    // total, 2 against 3. With no reposts in either year that text stays empty.
    QCOMPARE(labels_of(page.totals(), "against"),
             (QStringList{"比上一年少 1 条", "与上一年持平", "", "比上一年少 1 条"}));
    QCOMPARE(page.months().size(), 12);
    // Months are indexed from zero, so 5 is June, which holds both dated items of 2020.
    // busiestMonth() is the count of the fullest month, 2, and not the month's number.
    QCOMPARE(page.months().at(5).toMap().value("total").toInt(), 2);
    QCOMPARE(page.busiestMonth(), 2);
    // 2020-06-01 was a Monday, 2020-06-02 a Tuesday.
    QCOMPARE(page.weekHours().size(), 7 * 24);
    // The grid is flat, with 24 hours for each weekday and Monday first: Monday at 9 is index 9,
    // and Tuesday at 8 is 24 + 8 = 32.
    QCOMPARE(page.weekHours().at(0 * 24 + 9).toInt(), 1);
    QCOMPARE(page.weekHours().at(1 * 24 + 8).toInt(), 1);
    QVERIFY(page.withoutHourText().isEmpty());
    // The owner's uin, 10000, was given to year_review, and the owner is not listed among the
    // people; only the friend who wrote is.
    QCOMPARE(labels_of(page.people(), "name"), QStringList{"Bob"});
    QCOMPARE(page.postTitles(), QStringList{"这一年唯一的一条说说"});
    QCOMPARE(page.posts()->data(page.posts()->index(0), MessageCardModel::ContentRole).toString(),
             QStringLiteral("二〇年的说说"));
    QCOMPARE(page.pictures(), QStringList{"file:///kept/1.jpg"});
    QCOMPARE(page.pictureCount(), 1);
    QCOMPARE(page.imageWidth(), memories::review_image_width);

    // This year has a post known only by its day. It counts as a post but has no place in the grid
    // of hours, so the note reports one item left out.
    const auto year2019 = memories::year_review(items, 2019, "10000", {});
    YearReviewModel earlier(*year2019, lists, endpoints, {});
    QCOMPARE(earlier.withoutHourText(),
             QStringLiteral("另有 1 条只知道日期、不知道钟点，没有画在这里。"));
    // A post that earns several titles is shown once with the titles joined. The June post is both
    // the later and, with 12 characters against 9, the longer of the two.
    QCOMPARE(earlier.postTitles(), (QStringList{"第一条", "最后一条 · 最长的一条"}));
  }

  void a_year_with_a_review_opens_its_page_and_others_show_their_months() {
    // The snapshot and the items are shared so that the callback given to the summary holds its
    // own references and can build a page whenever a year is opened.
    const auto lists = std::make_shared<const StateSnapshot>(account());
    const auto items =
        std::make_shared<const memories::MemoryItems>(memories::memory_items(*lists));
    SummaryModel summary(SummaryValues{});
    summary.set_years(posts_per_year(count_months(*lists)));
    int made = 0;
    summary.set_memories(nullptr, memories::review_years(*items), {},
                         [&made, lists, items](int year) -> YearReviewModel* {
                           ++made;
                           const auto review = memories::year_review(*items, year, "10000", {});
                           return new YearReviewModel(*review, *lists, endpoints, {});
                         });
    QSignalSpy shown(&summary, &SummaryModel::reviewChanged);
    // 2018 has no items and so no review. The counts at the end show that this call neither ran
    // the callback nor signalled a change.
    summary.openYear(2018);
    QCOMPARE(summary.review(), nullptr);
    // The chart's bars are 2019 and 2020: a tap on 2020 opens its review.
    summary.years()->tapBar(1);
    QVERIFY(summary.review() != nullptr);
    QCOMPARE(summary.review()->year(), 2020);
    // The tap was used up by opening the review, so the chart must not also have selected the year
    // and shown its months.
    QCOMPARE(summary.years()->selectedYear(), 0);
    summary.closeReview();
    QCOMPARE(summary.review(), nullptr);
    // One signal for opening 2020 and one for closing it.
    QCOMPARE(shown.count(), 2);
    QCOMPARE(made, 1);

    // Without a review (no day known), a year's bar shows its months as before.
    SummaryModel undated(SummaryValues{});
    // The same chart, but with no years to review: now the same tap has to fall back to selecting
    // the bar's year.
    undated.set_years(posts_per_year(count_months(*lists)));
    undated.set_memories(nullptr, {}, QStringLiteral("没有日期已知的消息，无法生成年度回顾"),
                         [](int) -> YearReviewModel* { return nullptr; });
    undated.years()->tapBar(1);
    QCOMPARE(undated.review(), nullptr);
    QCOMPARE(undated.years()->selectedYear(), 2020);
    QCOMPARE(undated.reviewNote(), QStringLiteral("没有日期已知的消息，无法生成年度回顾"));
  }

  void the_summary_shows_the_card_and_a_year_page_that_saves_a_picture() {
    QQmlEngine engine;
    const auto lists = std::make_shared<const StateSnapshot>(account());
    const auto items =
        std::make_shared<const memories::MemoryItems>(memories::memory_items(*lists));
    SummaryModel summary(SummaryValues{});
    summary.set_years(posts_per_year(count_months(*lists)));
    QList<QSize> saved;
    summary.set_memories(
        new OnThisDayModel(memories::on_this_day(*items, {2021, 6, 1}), *lists,
                           endpoints.placeholder_avatar, nothing_loaded()),
        memories::review_years(*items), {}, [&saved, lists, items](int year) {
          const auto review = memories::year_review(*items, year, "10000", {});
          auto* page = new YearReviewModel(*review, *lists, endpoints, nothing_loaded());
          // Saving is replaced by noting the picture's size, so the test writes no file and can
          // compare the dimensions afterwards.
          page->on_save_image = [&saved](const QImage& image, int) { saved.append(image.size()); };
          return page;
        });
    // The window is created after the engine and the model, so it is destroyed first and its
    // bindings do not outlive what they read.
    PageWindow view(engine, QStringLiteral("SummaryPage.qml"), &summary, {}, QSize(1300, 900));
    QVERIFY(view.item() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    QStringList shown;
    for (QQuickItem* label : find_all_named(view.item(), "on_this_day_label")) {
      shown.append(text_of(label));
    }
    QCOMPARE(shown, (QStringList{"1 年前的今天 · 2020", "2 年前的今天 · 2019"}));

    summary.openYear(2019);
    QTRY_VERIFY(find_named(view.item(), "review_title") != nullptr);
    QCOMPARE(text_of(find_named(view.item(), "review_title")), QStringLiteral("2019 年度回顾"));
    QStringList totals;
    // The page as shown, not its copy drawn for the picture.
    auto* shown_page = qobject_cast<QQuickItem*>(find_named(view.item(), "review_flickable"));
    QVERIFY(shown_page != nullptr);
    // Searching from the flickable and not from the whole window keeps the counts of the
    // off-screen copy, which has the same object names, out of the list.
    for (QQuickItem* count : find_all_named(shown_page, "review_total_count")) {
      totals.append(text_of(count));
    }
    // 2019 by hand: two posts, one guestbook message, no reposts, three together.
    QCOMPARE(totals, (QStringList{"2", "1", "0", "3"}));
    QVERIFY(press(view.item(), "review_save_image"));
    // The picture is not ready when the press returns, so the test waits for the callback to
    // deliver it.
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(saved.first().width(), memories::review_image_width);
    QVERIFY(saved.first().height() > 600);
    // Drawn at the size the copy was laid out at: nothing squeezed into a smaller picture.
    QObject* review_page = find_named(view.item(), "year_review_page");
    QVERIFY(review_page != nullptr);
    // The layout height is a real number and the picture's height is in whole pixels, so it is
    // rounded before comparing.
    QCOMPARE(saved.first().height(), qRound(review_page->property("lastCopyHeight").toReal()));
    QVERIFY(press(view.item(), "review_back"));
    // Going back must clear the review in the model too, not just hide the page.
    QTRY_COMPARE(summary.review(), nullptr);
  }
};

LOOMHAVEN_QT_SUITE(MemoriesTest);

}  // namespace loomhaven

#include "memories_test.moc"
