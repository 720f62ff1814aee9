/*
 * Checks the plain records: how a date and time is printed, refused when impossible and moved
 * across month ends, and how a user's addresses are built. The session tests then show which
 * fields a reset empties, that lists share their messages through pointers, and that a deep copy
 * breaks this sharing with the source while keeping it inside the copy.
 */
#include <gtest/gtest.h>

#include "model/records.h"
#include "model/session_state.h"

namespace loomhaven {
namespace {

TEST(DateTimeText, MicrosecondsOnlyWhenNotZero) {
  struct Case {
    DateTime value;
    const char* text;
  } cases[] = {
      {{2019, 3, 4, 12, 34, 0, 0}, "2019-03-04 12:34:00"},
      {{2019, 3, 4, 12, 34, 0, 5}, "2019-03-04 12:34:00.000005"},
      {{2024, 12, 31, 23, 59, 59, 999999}, "2024-12-31 23:59:59.999999"},
      {{33, 1, 2, 3, 4, 5, 250000}, "0033-01-02 03:04:05.250000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.to_text(), c.text);
  }
  // The text to the second drops the five microseconds that to_text would print.
  EXPECT_EQ((DateTime{2019, 3, 4, 12, 34, 0, 5}).to_text_seconds(), "2019-03-04 12:34:00");
}

// make answers impossible values with an empty result: 30 February does not turn into a day in
// March, nor 24:00 into the next day. Only 2024 of the two years tried has a 29 February.
TEST(DateTimeMake, RefusesImpossibleValuesInsteadOfWrapping) {
  EXPECT_FALSE(DateTime::make(2019, 2, 30).has_value());
  EXPECT_FALSE(DateTime::make(2023, 2, 29).has_value());
  EXPECT_TRUE(DateTime::make(2024, 2, 29).has_value());
  EXPECT_FALSE(DateTime::make(2024, 13, 1).has_value());
  EXPECT_FALSE(DateTime::make(2024, 1, 1, 24, 0).has_value());
  EXPECT_FALSE(DateTime::make(2024, 1, 1, 12, 60).has_value());
  EXPECT_FALSE(DateTime::make(0, 1, 1).has_value());
}

TEST(DateTimeArithmetic, CrossesMonthAndYearBoundaries) {
  const DateTime new_year{2024, 1, 1, 0, 10, 0, 0};
  // Eleven minutes back from 00:10 passes midnight and with it the year.
  EXPECT_EQ(new_year.plus_seconds(-11 * 60).to_text(), "2023-12-31 23:59:00");
  // Only the date is replaced; the 00:10 stays.
  EXPECT_EQ(new_year.with_date_from_days(new_year.days_since_epoch() - 2).to_text(),
            "2023-12-30 00:10:00");
  const DateTime leap{2024, 2, 28, 23, 0, 0, 0};
  EXPECT_EQ(leap.plus_seconds(3600).to_text(), "2024-02-29 00:00:00");
}

TEST(UserRecord, BuildsAddressesFromTheAccountNumber) {
  const Endpoints ep = Endpoints::all_at("https://example.test");
  const User from_number(12345, "Ann", Endpoints::from_build());
  EXPECT_EQ(from_number.uin, "12345");
  EXPECT_TRUE(from_number.avatar_url.ends_with("/g?b=qq&nk=12345&s=100"));
  EXPECT_TRUE(from_number.avatar_url.starts_with("http"));
  EXPECT_TRUE(from_number.link.ends_with("/12345/"));

  const User u("678", "Bo", ep);
  EXPECT_EQ(u.avatar_url, "https://example.test/g?b=qq&nk=678&s=100");
  EXPECT_EQ(u.link, "https://example.test/678/");
  EXPECT_EQ(u.username, "Bo");
}

TEST(SessionStateReset, EmptiesListsAndRankingButKeepsTheRest) {
  SessionState state;
  auto user = std::make_shared<User>("1", "a");
  auto msg = std::make_shared<Message>();
  state.all_messages = {msg};
  state.user_says = {msg};
  state.leaves = {msg};
  state.forward = {msg};
  state.other = {msg};
  state.friends = {user};
  state.most_interactive_user = {{"a", "1", 3}};
  state.now_login_user = user;
  state.save_path = "/tmp/x";
  // Set to true so that a reset which cleared it would show below.
  state.is_stop = true;

  state.reset_save_content();

  const auto snap = state.snapshot();
  EXPECT_TRUE(snap.all_messages.empty());
  EXPECT_TRUE(snap.user_says.empty());
  EXPECT_TRUE(snap.leaves.empty());
  EXPECT_TRUE(snap.forward.empty());
  EXPECT_TRUE(snap.other.empty());
  EXPECT_TRUE(snap.friends.empty());
  EXPECT_TRUE(snap.most_interactive_user.empty());
  EXPECT_EQ(snap.now_login_user, user);
  EXPECT_EQ(snap.save_path, "/tmp/x");
  EXPECT_TRUE(state.is_stop);
}

TEST(SessionStateSharing, OneRecordSeenThroughTwoLists) {
  SessionState state;
  auto msg = std::make_shared<Message>();
  state.all_messages.push_back(msg);
  state.user_says.push_back(msg);
  // Both lists hold the same pointer, so a change made through one is seen through the other.
  state.user_says.front()->content = "changed";
  EXPECT_EQ(state.all_messages.front()->content, "changed");
}

TEST(DeepCopy, OwnsItsAuthorAndCommentButKeepsTheirSharing) {
  auto author = std::make_shared<User>("1", "a");
  auto msg = std::make_shared<Message>();
  msg->user = author;
  // The author is both the message's user and the comment's; the last check relies on that.
  msg->comment = std::make_shared<Comment>(Comment{author, std::nullopt, "c"});
  msg->images = "http://x/y.jpg";

  Message copy = deep_copy(*msg);
  copy.images = "./images/z.jpg";
  copy.user->username = "changed";

  EXPECT_EQ(msg->images, "http://x/y.jpg");
  EXPECT_EQ(author->username, "a");
  // The copy has a comment of its own, whose user is the copy's new author, not the original one
  // nor a second copy.
  EXPECT_NE(copy.comment, msg->comment);
  EXPECT_EQ(copy.comment->user, copy.user);
}

}  // namespace
}  // namespace loomhaven
