/*
 * Checks the feed of the service double: which items it generates, how it pages them, and when it
 * refuses or breaks an answer. Tests that need HTTP build a Wire, which starts a double and talks
 * to it through the curl client; tests of the generator alone use a FakeQzone directly. Many
 * checks take "img" in the body as the sign that items were served, because a refusal for bad
 * tokens and a page past the end also come with status 200. Where the items themselves matter, the
 * body goes through process_old_html and parse_feed_page into a SessionState, whose messages are
 * compared with the double's item().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_wire.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/time_parser.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::FeedFault;
using fakewire::account;
using fakewire::occurrences;
using fakewire::Wire;

// The feed read back through the harvest's own reduction and item parser gives exactly
// the generated account.
TEST(FakeQzone, FeedPagesParseBackIntoTheGeneratedItems) {
  Wire wire{account(250, 42)};
  const Endpoints endpoints = Endpoints::all_at(wire.fake.origin());
  const testing::FixedClock clock{DateTime{2024, 6, 1, 12, 0, 0}};
  for (const auto& [offset, expected] :
       {std::pair{0, 100}, std::pair{100, 100}, std::pair{200, 50}}) {
    const HttpResponse page = wire.feed(offset, 100);
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(page.charset, "utf-8");
    ASSERT_NE(page.body.find("img"), std::string::npos);
    // A fresh state for each page, so the size and indices of all_messages belong to this page
    // alone and message j is item offset + j.
    SessionState state;
    parse_feed_page(process_old_html(page.body), state, clock, endpoints);
    ASSERT_EQ(state.all_messages.size(), static_cast<std::size_t>(expected));
    for (int j = 0; j < expected; ++j) {
      const FakeQzone::Item item = wire.fake.item(offset + j);
      const Message& m = *state.all_messages[static_cast<std::size_t>(j)];
      SCOPED_TRACE("item " + std::to_string(offset + j));
      // A message has a user exactly when the item has an author. The check is fatal because the
      // lines below read through the pointer.
      ASSERT_EQ(m.user != nullptr, item.has_author);
      if (item.has_author) {
        EXPECT_EQ(m.user->uin, item.author_uin);
        EXPECT_EQ(m.user->username, item.author_name);
      }
      EXPECT_EQ(m.content, item.content);
      EXPECT_EQ(m.time, parse_time_strings(item.time_text, clock));
      std::string picture = item.picture_url;
      // The parser is expected to give the "/s" form of an address that the item holds in "/m"
      // form, so the expected value is rewritten: an ending "/m&ek=1&kp=1" becomes "/s&ek=1&kp=1".
      // An address with neither pattern is compared unchanged, and an item without a picture
      // compares as an empty string.
      for (const auto& [from, to] : {std::pair{"/m&ek=1&kp=1", "/s&ek=1&kp=1"}, {"!/m/", "!/s/"}}) {
        if (const auto at = picture.find(from); at != std::string::npos) {
          picture.replace(at, std::string_view{from}.size(), to);
        }
      }
      EXPECT_EQ(m.images.value_or(""), picture);
      ASSERT_EQ(m.comment != nullptr, !item.comment_text.empty());
      if (m.comment) {
        EXPECT_EQ(m.comment->content, item.comment_text);
      }
    }
  }

  // The items are 0 to 249, so offset 250 is the first one past the end: a normal answer with no
  // items in it.
  const HttpResponse beyond = wire.feed(250, 100);
  EXPECT_EQ(beyond.status, 200);
  EXPECT_EQ(beyond.body.find("img"), std::string::npos);
  EXPECT_EQ(process_old_html(beyond.body).find("f-single"), std::string::npos);
}

TEST(FakeQzone, GeneratedAccountIsFixedBySeedAndCoversEveryKindOfItem) {
  FakeQzone a{account(400, 7)};
  FakeQzone b{account(400, 7)};
  FakeQzone c{account(400, 8)};
  int differing = 0;
  int leaves = 0, forwards = 0, own = 0, others = 0, anonymous = 0, pictures = 0, comments = 0;
  for (int i = 0; i < 400; ++i) {
    const auto x = a.item(i);
    const auto y = b.item(i);
    ASSERT_EQ(x.content, y.content);
    ASSERT_EQ(x.author_uin, y.author_uin);
    ASSERT_EQ(x.time_text, y.time_text);
    ASSERT_EQ(x.comment_text, y.comment_text);
    // Two seeds may agree on an item by chance, so differences are counted here and held to a
    // threshold below instead of being required for each index.
    if (c.item(i).content != x.content || c.item(i).author_uin != x.author_uin) ++differing;
    // The first match wins, so these four kinds exclude each other and add up to 400. The three
    // counts after the chain overlap with them.
    if (x.content.find("留言") != std::string::npos) {
      ++leaves;
    } else if (x.content.find("转发") != std::string::npos) {
      ++forwards;
    } else if (x.content.find("小明 ：") != std::string::npos) {
      ++own;
    } else {
      ++others;
    }
    anonymous += x.has_author ? 0 : 1;
    pictures += x.picture_url.empty() ? 0 : 1;
    comments += x.comment_text.empty() ? 0 : 1;
  }
  EXPECT_GT(differing, 300);
  for (const int kind : {leaves, forwards, own, others, anonymous, pictures, comments}) {
    EXPECT_GT(kind, 5);
  }
  // Newest first: every item is older than the one before it, so time texts never repeat.
  EXPECT_NE(a.item(0).time_text, a.item(1).time_text);
}

TEST(FakeQzone, LargeAccountAnswersItsLastPagesDirectly) {
  // With 100000 items the last index is 99999: offset 99950 has exactly 50 left, and offset 99990
  // yields 10 although 100 are asked for.
  Wire wire{account(100000)};
  const HttpResponse last = wire.feed(99950, 50);
  EXPECT_EQ(occurrences(last.body, "f-single f-s-s"), 50u);
  EXPECT_EQ(occurrences(wire.feed(99990, 100).body, "f-single f-s-s"), 10u);
  const HttpResponse beyond = wire.feed(100000, 10);
  EXPECT_EQ(beyond.body.find("img"), std::string::npos);
  EXPECT_EQ(wire.feed(5000000, 10).body, beyond.body);
}

TEST(FakeQzone, FeedRefusesRequestsWithoutTheAccountsTokens) {
  Wire wire{account(30)};
  const auto login = wire.fake.login_cookies();
  const CookieMap jar(login.begin(), login.end());
  CookieMap no_p_skey = jar;
  // Without this cookie Wire::feed computes g_tk over an empty text, which gives 5381, so the
  // request still carries two g_tk values.
  no_p_skey.erase("p_skey");
  CookieMap other_uin = jar;
  other_uin["uin"] = "o0999";
  // Each request departs from a good one in one respect: g_tk sent once, sent three times, or
  // wrong; the p_skey cookie missing; the uin cookie of another account; the uin parameter written
  // with the cookie's "o0" prefix.
  const std::vector<HttpResponse> refused = {
      wire.feed(0, 10, jar, std::nullopt, 1),
      wire.feed(0, 10, jar, std::nullopt, 3),
      wire.feed(0, 10, jar, std::string{"1"}),
      wire.feed(0, 10, no_p_skey),
      wire.feed(0, 10, other_uin),
      wire.feed(0, 10, jar, std::nullopt, 2, "o0123456789"),
  };
  for (const HttpResponse& r : refused) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.charset, "utf-8");
    EXPECT_EQ(r.body.find("img"), std::string::npos);
  }
  // The unchanged jar is served, which shows that the refusals above come from the changes and not
  // from the jar itself.
  EXPECT_NE(wire.feed(0, 10, jar).body.find("img"), std::string::npos);
}

TEST(FakeQzone, FeedFaultsAffectTheGivenNumberOfAnswers) {
  Wire wire{account(30)};
  struct Case {
    FeedFault fault;
    long status;
    std::string charset;
    bool has_items;
  };
  const std::vector<Case> cases = {
      {FeedFault::status_500, 500, "utf-8", false},
      {FeedFault::status_404, 404, "utf-8", false},
      {FeedFault::charset_gbk, 200, "gbk", true},
      {FeedFault::charset_utf8_without_hyphen, 200, "utf8", true},
      {FeedFault::no_charset, 200, "", true},
      {FeedFault::empty_text, 200, "utf-8", false},
  };
  for (const Case& c : cases) {
    // The fault is set for four answers, so the fifth request below must be normal again. That
    // also leaves the double without a fault for the next case.
    wire.fake.set_feed_fault(c.fault, 4);
    for (int attempt = 0; attempt < 4; ++attempt) {
      const HttpResponse r = wire.feed(0, 10);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.charset, c.charset);
      EXPECT_EQ(r.body.find("img") != std::string::npos, c.has_items);
    }
    const HttpResponse fifth = wire.feed(0, 10);
    EXPECT_EQ(fifth.status, 200);
    EXPECT_EQ(fifth.charset, "utf-8");
    EXPECT_NE(fifth.body.find("img"), std::string::npos);
  }

  for (const FeedFault broken : {FeedFault::reset, FeedFault::cut_short}) {
    // With no count given the fault does not wear off, hence two requests in a row. Both a reset
    // connection and a body cut short must reach the caller as HttpError, not as a partial page.
    wire.fake.set_feed_fault(broken);
    EXPECT_THROW(wire.feed(0, 10), HttpError);
    EXPECT_THROW(wire.feed(0, 10), HttpError) << "a negative count affects every answer";
  }
  wire.fake.set_feed_fault(FeedFault::none);
  EXPECT_EQ(wire.feed(0, 10).status, 200);
}

// The feed as it changes between runs: the items each page shows, read back through the
// harvest's own reduction and parser.
std::vector<std::string> contents_at(Wire& wire, int offset, int count) {
  SessionState state;
  parse_feed_page(process_old_html(wire.feed(offset, count).body), state,
                  testing::FixedClock{DateTime{2024, 6, 1, 12, 0, 0}},
                  Endpoints::all_at(wire.fake.origin()));
  std::vector<std::string> texts;
  // A message without content adds an empty string, so positions in the result still match
  // positions on the page.
  for (const auto& m : state.all_messages) texts.push_back(m->content.value_or(""));
  return texts;
}

// Takes item numbers, not feed positions: items added on top have negative numbers, and a deletion
// does not renumber the others.
std::vector<std::string> contents_of(const FakeQzone& fake, const std::vector<int>& indices) {
  std::vector<std::string> texts;
  for (const int i : indices) texts.push_back(fake.item(i).content);
  return texts;
}

TEST(FakeQzone, ItemsAddedOnTopAndDeletedMoveTheRestOfTheFeed) {
  Wire wire{account(30, 3)};
  wire.fake.add_items_on_top(3);
  // The feed was -3 to 29, which is 33 items; without these five it runs -3, -1, 1, 2, 3, 6, 7 and
  // so on up to 28.
  wire.fake.delete_items({-2, 0, 4, 5, 29});
  const std::vector<int> expected = {-3, -1, 1, 2, 3, 6, 7, 8, 9, 10};
  EXPECT_EQ(contents_at(wire, 0, 10), contents_of(wire.fake, expected));
  // Offsets count the items still shown: positions 0 to 2 are -3, -1 and 1, so offset 3 starts at
  // item 2, and the page steps over the deleted 4 and 5.
  EXPECT_EQ(contents_at(wire, 3, 4), contents_of(wire.fake, {2, 3, 6, 7}));
  // 30 + 3 - 5 items in all; the last page ends with item 28.
  const auto shown = wire.fake.feed_indices();
  ASSERT_EQ(shown.size(), 28u);
  EXPECT_EQ(shown.back(), 28);
  EXPECT_EQ(contents_at(wire, 20, 100), contents_of(wire.fake, {21, 22, 23, 24, 25, 26, 27, 28}));
  EXPECT_TRUE(contents_at(wire, 28, 100).empty());
  // The new items are newer than the old top.
  EXPECT_GT(wire.fake.published(-1), wire.fake.published(0));
  EXPECT_GT(wire.fake.published(-3), wire.fake.published(-1));
}

TEST(FakeQzone, RecentTimesPrintAsTheServiceDoesWhenReadSoonAfter) {
  FakeQzone fake{account(10, 5)};
  const DateTime newest = fake.published(0);
  const struct {
    long long minutes_later;
    std::string expected;
  } cases[] = {
      {0, "刚刚"},
      {3, "3分钟前"},
      {59, "59分钟前"},
  };
  for (const auto& c : cases) {
    // The time text depends on the moment of reading, so moving that moment changes the text of
    // the same item.
    fake.set_read_at(newest.plus_seconds(c.minutes_later * 60));
    EXPECT_EQ(fake.item(0).time_text, c.expected) << c.minutes_later;
  }
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", newest.hour, newest.minute);
  // The next day at the same time of day, which must print as yesterday plus the clock time.
  fake.set_read_at(newest.with_date_from_days(newest.days_since_epoch() + 1));
  EXPECT_EQ(fake.item(0).time_text, "昨天 " + std::string(clock));
  // With no reading moment set the text is a date again. find counts bytes, so position 1 means a
  // one-digit month before the character.
  fake.set_read_at(std::nullopt);
  EXPECT_EQ(fake.item(0).time_text.find("月"), 1u);
}

TEST(FakeQzone, ABusyWindowRefusesEveryFeedRequestWhileItLasts) {
  Wire wire{account(30)};
  auto now = std::chrono::steady_clock::time_point{};
  // The lambda holds now by reference, so adding to now moves the double's time and the test needs
  // no real waiting.
  wire.fake.set_clock([&now] { return now; });
  // The third feed request opens the window. The loop asks at minutes 0, 1, 2 and 3, the next
  // request comes at minute 4, and at minute 5 the window is already over.
  wire.fake.set_busy_window(3, std::chrono::minutes(5));
  EXPECT_EQ(wire.feed(0, 10).status, 200);
  EXPECT_EQ(wire.feed(0, 10).status, 200);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(wire.feed(0, 10).status, 503);
    now += std::chrono::minutes(1);
  }
  EXPECT_EQ(wire.feed(0, 10).status, 503);  // 4 minutes in
  now += std::chrono::minutes(1);
  EXPECT_EQ(wire.feed(0, 10).status, 200);
}

}  // namespace
}  // namespace loomhaven
