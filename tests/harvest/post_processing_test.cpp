#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harvest/post_processing.h"
#include "support/message_builder.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::RecordingStatus;
using testing::Report;

const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

UserPtr user(std::string uin, std::string name) {
  return std::make_shared<User>(std::move(uin), std::move(name), endpoints);
}

MessagePtr message(UserPtr author, std::optional<std::string> content,
                   std::optional<DateTime> time = std::nullopt) {
  return testing::a_message().by(std::move(author)).saying(std::move(content)).at(time);
}

// Noon on a day of January 2024, so the day number alone decides how two messages sort.
DateTime day(int d) { return DateTime{2024, 1, d, 12, 0, 0, 0}; }

std::vector<std::string> contents(const std::vector<MessagePtr>& messages) {
  std::vector<std::string> out;
  // Writes absent content as a visible marker so it can't pass for an empty string. The pointer is
  // dereferenced unchecked, so the list must hold no null entries.
  for (const auto& m : messages) out.push_back(m->content.value_or("<absent>"));
  return out;
}

struct Cleaned {
  StateSnapshot after;
  std::vector<Report> reports;
};

// The pass edits the state in place, so the snapshot is taken only after it has returned. A
// failure shows up in the reports, not as an exception the tests have to catch.
Cleaned clean(SessionState& state) {
  RecordingStatus status;
  clean_content(state, status);
  return {state.snapshot(), status.reports()};
}

TEST(CleanContent, RanksPeopleByItemsAsHarvested) {
  SessionState state;
  state.now_login_user = user("1", "Me");
  const auto ann = user("10", "Ann");
  const auto bob = user("20", "Bob");
  const auto ann_renamed = user("10", "Annie");  // another pair with the same number
  for (const auto& m :
       {message(bob, "b1"), message(ann, "a1"), message(ann, "a1"), message(ann_renamed, "x"),
        message(bob, ""), message(nullptr, "none"), message(ann, std::nullopt)}) {
    state.all_messages.push_back(m);
  }
  // A null entry and an item without an author count for nobody. Ann's 3 are the two "a1" items
  // and the one with absent content; Bob's 2 are "b1" and the empty one.
  state.all_messages.push_back(nullptr);
  const auto result = clean(state);
  // Duplicates and empty contents still count; ties keep the order first met.
  const std::vector<RankingEntry> expected{{"Ann", "10", 3}, {"Bob", "20", 2}, {"Annie", "10", 1}};
  EXPECT_EQ(result.after.most_interactive_user, expected);
  EXPECT_TRUE(result.reports.empty());
}

TEST(CleanContent, RankingKeepsTheFirstTenMet) {
  SessionState state;
  state.now_login_user = user("1", "Me");
  // Eleven people, numbers 100 to 110, with one item each; the extra item below lifts 110 to 2.
  for (int i = 0; i < 11; ++i) {
    state.all_messages.push_back(
        message(user(std::to_string(100 + i), "p"), "m" + std::to_string(i)));
  }
  state.all_messages.push_back(message(user("110", "p"), "again"));  // the eleventh, now at 2
  const auto ranking = clean(state).after.most_interactive_user;
  ASSERT_EQ(ranking.size(), 10U);
  EXPECT_EQ(ranking[0], (RankingEntry{"p", "110", 2}));
  // With 110 in front, places 1 to 9 go to 100 up to 108, so 109 is the one cut. The cut has to
  // follow the counting and sorting, or 110 would be lost as the eleventh person met.
  for (std::size_t i = 1; i < 10; ++i) {
    EXPECT_EQ(ranking[i], (RankingEntry{"p", std::to_string(100 + i - 1), 1}));
  }
}

TEST(CleanContent, KeepsOneFriendPerNumberInFirstMetOrderWithTheLastRecord) {
  SessionState state;
  state.now_login_user = user("1", "Me");
  const auto a_old = user("10", "old name");
  const auto b = user("20", "B");
  const auto a_new = user("10", "new name");
  const auto c = user("", "no number");
  // The null is dropped, and an empty number is a key like the others. a_new takes over the place
  // a_old held, ahead of b, because the first meeting fixes the position and the last record fixes
  // the content.
  state.friends = {a_old, b, nullptr, c, a_new, b};
  const auto friends = clean(state).after.friends;
  ASSERT_EQ(friends.size(), 3U);
  EXPECT_EQ(friends[0], a_new);
  EXPECT_EQ(friends[1], b);
  EXPECT_EQ(friends[2], c);
}

TEST(CleanContent, KeepsOneMessagePerContentNewestFirst) {
  SessionState state;
  state.now_login_user = user("1", "Me");
  const auto first_copy = message(nullptr, "same", day(5));
  // Harvested later but dated earlier than first_copy, so the test can tell "last harvested wins"
  // from "newest wins".
  const auto later_copy = message(nullptr, "same", day(1));
  state.all_messages = {
      message(nullptr, "no time"),
      first_copy,
      message(nullptr, "", day(9)),
      message(nullptr, "tie a", day(3)),
      message(nullptr, std::nullopt, day(9)),
      later_copy,
      message(nullptr, "tie b", day(3)),
      message(nullptr, "newest", day(7)),
      message(nullptr, "also no time"),
  };
  const auto result = clean(state);
  // The later-harvested copy stays, at the first copy's place before the sort; equal
  // times keep that order, and no time sorts as the earliest.
  EXPECT_EQ(
      contents(result.after.all_messages),
      (std::vector<std::string>{"newest", "tie a", "tie b", "same", "no time", "also no time"}));
  EXPECT_EQ(result.after.all_messages[3], later_copy);
  // Nine items lose the empty one, the absent one and one duplicate, leaving six. "same" and "no
  // time" contain "me" but still land here, so the name "Me" is matched with its case.
  EXPECT_EQ(result.after.other.size(), 6U);
}

TEST(CleanContent, ClassifiesAndStripsTheUsersName) {
  // The rules are tried in order: 留言 gives leaves, then 转发 gives forward, then the user's name
  // gives user_says, and the rest is other. Own posts lose each name followed by " ：" and then
  // each bare name, so "Bob ：hi Bob ：there Bob" becomes "hi there ". Leaves and forwards lose just
  // the bare name, which keeps the " ：" in "转发  ：x ".
  struct Case {
    const char* name;
    const char* content;
    const char* list;
    const char* cleaned;
  } cases[] = {
      {"Alice", "Alice ：hello", "user_says", "hello"},
      {"Bob", "Alice 给 Bob 留言", "leaves", "Alice 给  留言"},
      {"Bob", "Bob 留言 转发", "leaves", " 留言 转发"},
      {"Bob", "转发 Bob ：x Bob", "forward", "转发  ：x "},
      {"Bob", "Bob ：hi Bob ：there Bob", "user_says", "hi there "},
      {"Bob", "BobBob", "user_says", ""},
      {"Bob", "Alice ：hi", "other", "Alice ：hi"},
      {"Bob", "Bob:hi", "user_says", ":hi"},  // ASCII colon: only the name goes
      {"小明", "小明 ：今天天气真好", "user_says", "今天天气真好"},
      // An empty name is in every text: the own-post rule takes what is left, and
      // removing the empty name changes nothing.
      {"", "a ：b", "user_says", "ab"},
      {"", "留言", "leaves", "留言"},
  };
  for (const auto& c : cases) {
    SessionState state;
    const auto me = user("1", c.name);
    state.now_login_user = me;
    const auto author = user("2", "someone");
    const auto m = message(author, c.content);
    state.all_messages = {m};
    const auto after = clean(state).after;
    const std::pair<const char*, const std::vector<MessagePtr>*> lists[] = {
        {"user_says", &after.user_says},
        {"leaves", &after.leaves},
        {"forward", &after.forward},
        {"other", &after.other}};
    // Checks all four lists, so a message filed under two categories fails as well as one filed
    // under the wrong one.
    for (const auto& [list_name, list] : lists) {
      const bool expected_here = std::string(list_name) == c.list;
      EXPECT_EQ(list->size(), expected_here ? 1U : 0U) << c.content << " in " << list_name;
    }
    EXPECT_EQ(m->content, c.cleaned) << c.content;
    // An own post is reassigned to the logged-in user, whoever the harvested author was; in the
    // other lists the author stays.
    EXPECT_EQ(m->user, std::string(c.list) == "user_says" ? me : author) << c.content;
  }
}

TEST(CleanContent, SharesRecordsAndAppendsToTheCategoryLists) {
  SessionState state;
  state.now_login_user = user("1", "Me");
  // Already in the list before the pass and absent from all_messages, so it must stay in front,
  // neither sorted in nor removed.
  const auto earlier = message(nullptr, "留言 old", day(1));
  state.leaves = {earlier};
  const auto newer = message(nullptr, "留言 new", day(2));
  const auto newest = message(nullptr, "留言 newest", day(3));
  state.all_messages = {newer, newest};
  const auto after = clean(state).after;
  // The new entries arrive newest first because messages are classified after the sort. Both lists
  // hold the same pointers, not copies.
  EXPECT_EQ(after.leaves, (std::vector<MessagePtr>{earlier, newest, newer}));
  EXPECT_EQ(after.all_messages, (std::vector<MessagePtr>{newest, newer}));
}

TEST(CleanContent, ReportsAMissingLoginAndKeepsWhatWasDone) {
  SessionState state;
  const auto a = user("10", "A");
  state.friends = {a, a};
  // The two "x" items differ in date: the day 3 copy replaces the day 1 copy and therefore sorts
  // ahead of "y".
  state.all_messages = {message(a, "x", day(1)), message(a, "y", day(2)), message(a, "x", day(3))};
  const auto result = clean(state);
  EXPECT_EQ(result.reports,
            (std::vector<Report>{{"清理内容时发生错误: no logged-in user", "ERROR"}}));
  // Still 3, since ranking counts the items before duplicates are removed. Ranking, friends and
  // messages are finished before the login is needed; classification is what fails.
  EXPECT_EQ(result.after.most_interactive_user, (std::vector<RankingEntry>{{"A", "10", 3}}));
  EXPECT_EQ(result.after.friends.size(), 1U);
  EXPECT_EQ(contents(result.after.all_messages), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(result.after.user_says.empty());
  EXPECT_TRUE(result.after.other.empty());
}

TEST(CleanContent, NothingHarvestedGivesEmptyListsAndNoReport) {
  for (const bool logged_in : {true, false}) {
    SessionState state;
    if (logged_in) state.now_login_user = user("1", "Me");
    // Neither entry survives the removal of empty contents, so there is nothing to classify and a
    // missing login goes unreported.
    state.all_messages = {message(user("2", "b"), ""), nullptr};
    const auto result = clean(state);
    EXPECT_TRUE(result.reports.empty());
    EXPECT_TRUE(result.after.all_messages.empty());
    EXPECT_TRUE(result.after.user_says.empty() && result.after.leaves.empty() &&
                result.after.forward.empty() && result.after.other.empty());
    // The empty message still counts for its author in the ranking, which is built from the items
    // as harvested.
    EXPECT_EQ(result.after.most_interactive_user.size(), 1U);
  }
}

}  // namespace
}  // namespace loomhaven
