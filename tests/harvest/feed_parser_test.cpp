/*
 * Checks how a feed page's HTML becomes records. The parser picks list items by their class, reads
 * author, time, text, picture, state label and comment from them, and appends messages and authors
 * to the session's lists; a second entry point returns the items without a session, with the
 * printed time beside the value read from it. The clock is fixed and the service addresses share
 * one base, so relative times and addresses have exact expected values. Later tests cover repeated
 * calls, the callback and its lock, and broken or very deep markup.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::FixedClock;
using namespace std::string_literals;

// Times such as "今天 10:00" or "5分钟前" are counted from this moment, so changing it changes many
// expected values below.
constexpr DateTime now{2024, 5, 1, 9, 30, 15, 0};
const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

std::string read_fixture(const std::string& name) {
  // Binary mode keeps the bytes and line endings as stored. A file that cannot be opened gives an
  // empty string, which the size check in the test then catches.
  std::ifstream in(std::string(LOOMHAVEN_TEST_DATA) + "/feed/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<MessagePtr> parse(std::string_view html, SessionState& state) {
  parse_feed_page(html, state, FixedClock(now), endpoints);
  // This returns all messages the session holds, not just those from this call, so a second parse
  // on the same state gives the items of both pages.
  return state.snapshot().all_messages;
}

TEST(ParseFeedPage, ReadsARealisticFeedBodyFieldByField) {
  SessionState state;
  const std::string html = process_old_html(read_fixture("feed_page.txt"));
  const auto messages = parse(html, state);
  ASSERT_EQ(messages.size(), 5U);

  // A full item: author, time with a no-break space, entities, picture, state, comment.
  const Message& first = *messages[0];
  ASSERT_TRUE(first.user);
  EXPECT_EQ(first.user->uin, "10001");
  EXPECT_EQ(first.user->username, "小明");
  EXPECT_EQ(first.user->avatar_url, "http://127.0.0.1:9/g?b=qq&nk=10001&s=100");
  EXPECT_EQ(first.user->link, "http://127.0.0.1:9/10001/");
  EXPECT_EQ(first.time, DateTime::make(2019, 3, 4, 12, 34));
  EXPECT_EQ(first.content, "小明 ：今天天气真好 😀 & 开心 <3");
  EXPECT_EQ(first.images, "http://a1.qpic.cn/psc?/abc/s&ek=1&kp=1");
  EXPECT_EQ(first.type, "浏览12次");
  ASSERT_TRUE(first.comment);
  // The comment shares the item's author record: pointers are compared here, not contents. The
  // commenter's name stays in the comment text.
  EXPECT_EQ(first.comment->user, first.user);
  EXPECT_EQ(first.comment->content, "小红：好看！3月5日 08:00");
  // The comment's time is printed without a year and takes the clock's, 2024.
  EXPECT_EQ(first.comment->time, DateTime::make(2024, 3, 5, 8, 0));

  // No author; tags written as escapes; the first of two pictures, "!/m/" made small.
  const Message& second = *messages[1];
  EXPECT_FALSE(second.user);
  EXPECT_EQ(second.time, DateTime::make(2024, 4, 30, 8, 5));
  EXPECT_EQ(second.content, "转发：老王的日志精选");
  EXPECT_EQ(second.images, "https://b2.qpic.cn/x!/s/photo.jpg?w=1&h=2");
  EXPECT_EQ(second.type, "转发");
  EXPECT_FALSE(second.comment);

  // An author without "link"; a time element but no text element; an empty picture.
  const Message& third = *messages[2];
  ASSERT_TRUE(third.user);
  EXPECT_EQ(third.user->uin, "123456");
  EXPECT_EQ(third.user->username, "无名");
  EXPECT_FALSE(third.time);
  EXPECT_FALSE(third.content);
  EXPECT_FALSE(third.images);
  EXPECT_FALSE(third.type);
  ASSERT_TRUE(third.comment);
  EXPECT_EQ(third.comment->content, "沙发 it's mine");
  EXPECT_FALSE(third.comment->time);
  EXPECT_EQ(third.comment->user, third.user);

  // A repeated author is a new record; an impossible date falls back to now.
  const Message& fourth = *messages[3];
  ASSERT_TRUE(fourth.user);
  EXPECT_EQ(fourth.user->uin, "10001");
  EXPECT_NE(fourth.user, first.user);
  EXPECT_EQ(fourth.time, now);
  EXPECT_EQ(fourth.content, "留言板：你好😀 x41");
  EXPECT_FALSE(fourth.images);

  // A "link" of nine characters or fewer gives an empty number.
  const Message& fifth = *messages[4];
  ASSERT_TRUE(fifth.user);
  EXPECT_EQ(fifth.user->uin, "");
  EXPECT_EQ(fifth.user->username, "Ann & Bo");
  EXPECT_EQ(fifth.time, DateTime::make(2024, 4, 30, 21, 0, 0));
  EXPECT_EQ(fifth.content, "Hello\"world\"u00e9");

  // Every author, duplicates kept, shared with the messages; decoys add nobody.
  const auto friends = state.snapshot().friends;
  // Five messages give four authors, as the second has none.
  ASSERT_EQ(friends.size(), 4U);
  EXPECT_EQ(friends[0], first.user);
  EXPECT_EQ(friends[1], third.user);
  EXPECT_EQ(friends[2], fourth.user);
  EXPECT_EQ(friends[3], fifth.user);
}

TEST(ParseFeedPage, MatchesTheWholeClassStringOnly) {
  struct Case {
    const char* html;
    std::size_t items;
  } cases[] = {
      {R"(<li class="f-single f-s-s">x</li>)", 1},
      {"<li class=\" f-single\t\nf-s-s  \">x</li>", 1},
      {R"(<LI CLASS="f-single f-s-s">x</LI>)", 1},
      {R"(<li class="f-single">x</li>)", 0},
      {R"(<li class="f-s-s f-single">x</li>)", 0},
      {R"(<li class="f-single f-s-s extra">x</li>)", 0},
      {R"(<li class="f-single f-s-s-x">x</li>)", 0},
      {R"(<li class="f-single f-s">x</li>)", 0},
      {R"(<li>x</li>)", 0},
      {R"(<div class="f-single f-s-s">x</div>)", 0},
      {R"(text <li class="f-single f-s-s">a</li> more ',opuin:'1'} <li class="f-single f-s-s">b)",
       2},
      {"", 0},
  };
  // White space around and between the class names is evened out before comparing, so tabs and
  // line feeds pass, but order and extra names still matter. The tag must be li, in upper or lower
  // case. The row with two items shows that text between them and a missing end tag lose nothing.
  for (const auto& c : cases) {
    SessionState state;
    EXPECT_EQ(parse(c.html, state).size(), c.items) << c.html;
  }
}

TEST(ParseFeedPage, TakesTheAccountNumberAfterNineCodePointsOfLink) {
  // Nine code points are dropped, whatever they are: "12345678912345" leaves "12345". The row with
  // nine Chinese characters, 27 bytes in UTF-8, fails if bytes are counted. An empty link is
  // treated like an absent one and gives the fixed "123456", while a short one gives an empty
  // number.
  struct Case {
    const char* anchor;
    const char* uin;
  } cases[] = {
      {R"(<a class="f-name q_namecard" link="nameCard_12345">n</a>)", "12345"},
      {R"(<a class="f-name q_namecard" link="12345678912345">n</a>)", "12345"},
      {R"(<a class="f-name q_namecard" link="九个汉字的前缀长度7">n</a>)", "7"},
      {R"(<a class="f-name q_namecard" link="nameCard_">n</a>)", ""},
      {R"(<a class="f-name q_namecard" link="short">n</a>)", ""},
      {R"(<a class="f-name q_namecard" link="">n</a>)", "123456"},
      {R"(<a class="f-name q_namecard">n</a>)", "123456"},
  };
  for (const auto& c : cases) {
    SessionState state;
    const auto messages = parse(std::string(R"(<li class="f-single f-s-s">)") + c.anchor, state);
    ASSERT_EQ(messages.size(), 1U);
    ASSERT_TRUE(messages[0]->user) << c.anchor;
    EXPECT_EQ(messages[0]->user->uin, c.uin) << c.anchor;
  }
}

TEST(ParseFeedPage, TakesTheFirstMatchingElementOfEachKind) {
  SessionState state;
  const auto messages = parse(
      R"(<li class="f-single f-s-s">
           <div><a class="f-name q_namecard" link="nameCard_1">A<b>nn</b></a></div>
           <a class="f-name q_namecard" link="nameCard_2">Second</a>
           <div class="info-detail">今天 10:00</div><div class="info-detail">昨天 11:00</div>
           <p class="txt-box-title ellipsis-one">one</p><p class="txt-box-title ellipsis-one">two</p>
           <a class="img-item"><img src="http://p/1/m&amp;ek=1&amp;kp=1/m&ek=1&kp=1"></a>
           <div class="comments-content font-b">c <span class="ui-mr10 state">昨天 07:00</span>
             <span class="ui-mr10 state">今天 01:00</span></div>
           <span class="ui-mr10 state">after the comment</span>
         </li>)",
      state);
  ASSERT_EQ(messages.size(), 1U);
  const Message& m = *messages[0];
  // The name is joined from the text of nested elements, "A" and "nn".
  EXPECT_EQ(m.user->username, "Ann");
  EXPECT_EQ(m.user->uin, "1");
  EXPECT_EQ(m.time, DateTime::make(2024, 5, 1, 10, 0));
  EXPECT_EQ(m.content, "one");
  // Both "/m&ek=1&kp=1" parts become "/s&ek=1&kp=1", including the one written with entities,
  // because those are decoded first.
  EXPECT_EQ(m.images, "http://p/1/s&ek=1&kp=1/s&ek=1&kp=1");
  // The state label is the first in document order, here the one in the comment block.
  EXPECT_EQ(m.type, "昨天 07:00");
  // Yesterday seen from 1 May crosses into the previous month.
  EXPECT_EQ(m.comment->time, DateTime::make(2024, 4, 30, 7, 0));
  EXPECT_EQ(state.snapshot().friends.size(), 1U);
}

TEST(ParseFeedPage, PictureAddressesAreReadAgainstTheFeedPage) {
  // An address starting with "//" takes only the scheme of the feed's origin, one starting with a
  // single "/" takes scheme, host and port, and a full one keeps its own. The change from "/m" to
  // "/s" applies to completed addresses as well.
  const struct {
    const char* src;
    const char* origin;
    const char* stored;
  } cases[] = {
      // The feed page is served over https in production and over http by the double.
      {"//a1.qpic.cn/psc?/x/m&amp;ek=1&amp;kp=1", "https://svc.test",
       "https://a1.qpic.cn/psc?/x/s&ek=1&kp=1"},
      {"//b2.qpic.cn/y!/m/p.jpg", "http://127.0.0.1:9", "http://b2.qpic.cn/y!/s/p.jpg"},
      {"/pic/1.jpg", "http://127.0.0.1:9", "http://127.0.0.1:9/pic/1.jpg"},
      {"https://c3.qpic.cn/z.jpg", "http://127.0.0.1:9", "https://c3.qpic.cn/z.jpg"},
  };
  for (const auto& c : cases) {
    const std::string html = R"(<li class="f-single f-s-s"><a class="img-item"><img src=")" +
                             std::string{c.src} + R"("></a></li>)";
    const auto items = parse_feed_items(html, FixedClock(now), Endpoints::all_at(c.origin));
    ASSERT_EQ(items.size(), 1U) << c.src;
    EXPECT_EQ(items[0].message->images, c.stored) << c.src;
  }
}

TEST(ParseFeedPage, CallsBackAfterEachAppendWithoutHoldingTheLock) {
  SessionState state;
  std::vector<MessagePtr> seen;
  parse_feed_page(R"(<li class="f-single f-s-s">a</li><li class="f-single f-s-s">b</li>)", state,
                  FixedClock(now), endpoints, [&](const MessagePtr& message) {
                    // A summary refreshed from here reads the lists: the lock must be free.
                    const bool free = state.mutex.try_lock();
                    EXPECT_TRUE(free);
                    if (free) {
                      // At the first call the list holds one message while "seen" is still empty,
                      // so the sizes differ by one. This fails if the callback ran before the
                      // append, or only after the whole page was read.
                      EXPECT_EQ(state.all_messages.size(), seen.size() + 1);
                      EXPECT_EQ(state.all_messages.back(), message);
                      state.mutex.unlock();
                    }
                    seen.push_back(message);
                  });
  EXPECT_EQ(seen.size(), 2U);
}

TEST(ParseFeedPage, AppendsToWhatIsAlreadyThere) {
  SessionState state;
  parse(R"(<li class="f-single f-s-s"><a class="f-name q_namecard" link="nameCard_1">a</a></li>)",
        state);
  parse(R"(<li class="f-single f-s-s"><a class="f-name q_namecard" link="nameCard_1">a</a></li>)",
        state);
  const auto snapshot = state.snapshot();
  EXPECT_EQ(snapshot.all_messages.size(), 2U);
  // Authors are not merged by number: the same one from two pages is listed twice.
  EXPECT_EQ(snapshot.friends.size(), 2U);
}

// The items one by one, for the archive: the same records the page parser appends, with
// each time as printed and what it reads as.
TEST(ParseFeedItems, KeepEachItemsPrintedTime) {
  const std::string html =
      R"(<li class="f-single f-s-s"><a class="f-name q_namecard" link="nameCard_7">A</a>
           <div class="info-detail">5分钟前</div><p class="txt-box-title ellipsis-one">x</p></li>
         <li class="f-single f-s-s"><div class="info-detail">2019年3月4日&nbsp;12:34</div></li>
         <li class="f-single f-s-s"><div class="info-detail">很久以前</div>
           <p class="txt-box-title ellipsis-one">y</p></li>
         <li class="f-single f-s-s"><p class="txt-box-title ellipsis-one">z</p></li>)";
  const auto items = parse_feed_items(html, FixedClock(now), endpoints);
  ASSERT_EQ(items.size(), 4U);
  EXPECT_EQ(items[0].time_text, "5分钟前");
  ASSERT_TRUE(items[0].time);
  // Five minutes before 09:30:15; the seconds are kept.
  EXPECT_EQ(items[0].time->value, DateTime::make(2024, 5, 1, 9, 25, 15));
  EXPECT_EQ(items[0].message->time, items[0].time->value);
  // A time without a text: kept for the archive, while the message keeps neither.
  EXPECT_EQ(items[1].time_text, "2019年3月4日 12:34");
  EXPECT_EQ(items[1].time->value, DateTime::make(2019, 3, 4, 12, 34));
  EXPECT_FALSE(items[1].message->time);
  EXPECT_FALSE(items[1].message->content);
  // An unreadable time: the message has the moment of parsing, the item no reading.
  EXPECT_EQ(items[2].time_text, "很久以前");
  EXPECT_FALSE(items[2].time);
  EXPECT_EQ(items[2].message->time, now);
  EXPECT_FALSE(items[3].time_text);
  EXPECT_FALSE(items[3].time);

  // The page parser must give the same records. The fixed clock makes this exact even for the item
  // whose unreadable time falls back to now.
  SessionState state;
  const auto appended = parse(html, state);
  ASSERT_EQ(appended.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Message& a = *appended[i];
    const Message& b = *items[i].message;
    EXPECT_EQ(a.time, b.time) << i;
    EXPECT_EQ(a.content, b.content) << i;
    // The two parses make their own author records, so presence is compared rather than the
    // pointers.
    EXPECT_EQ(a.user != nullptr, b.user != nullptr) << i;
  }
}

TEST(ParseFeedPage, SurvivesHostileMarkup) {
  // Deeper than a recursive walk of the tree survives (gumbo's own clean-up is one).
  // Spans, because gumbo's time grows with the square of the depth of block elements.
  std::string deep;
  for (int i = 0; i < 250000; ++i) deep += "<span>";
  deep += R"(<li class="f-single f-s-s"><p class="txt-box-title ellipsis-one">deep</p>)";
  std::string nested_items;
  // The ul keeps the outer li open: without it the next li start tag would end the current item
  // and the 500 would be siblings instead of nested.
  for (int i = 0; i < 500; ++i) nested_items += R"(<li class="f-single f-s-s"><ul>)";
  // The s suffix builds the third string with its length; without it the leading zero byte would
  // end it at once and the case would be empty.
  const std::string cases[] = {
      deep,
      nested_items,
      "\0\xFF\xFE<li class=\"f-single f-s-s\">\xC0\x80</li>"s,
      "<li class=\"f-single f-s-s\"><a class=\"f-name q_namecard\" link=\"nameCard_\xE4\">\xFF</a>",
      "<table><li class='f-single f-s-s'><td><li class='f-single f-s-s'></table><svg><li "
      "class='f-single f-s-s'>",
  };
  for (const auto& html : cases) {
    SessionState state;
    const auto messages = parse(html, state);
    // How many items remain depends on how the HTML parser repairs the markup, so here it is
    // enough that some are found.
    EXPECT_FALSE(messages.empty());
  }
  SessionState state;
  // An item nested in another counts as an item of its own.
  EXPECT_EQ(parse(nested_items, state).size(), 500U);
}

}  // namespace
}  // namespace loomhaven
