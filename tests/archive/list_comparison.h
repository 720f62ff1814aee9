// Lists compared field by field, for the tests that hold the lists made from the archive
// against those of a harvest kept in memory: every field of a record, its author's and
// its comment's, so that a different record kept for the same text shows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/session_state.h"

namespace loomhaven::testing {

inline std::string described(const std::optional<DateTime>& time) {
  return time ? time->to_text() : "-";
}

inline std::string described(const Message& m) {
  std::string text;
  if (m.user) {
    text += m.user->uin + "|" + m.user->username + "|" + m.user->avatar_url + "|" + m.user->link;
  } else {
    text += "(no author)";
  }
  text += "|" + m.type.value_or("-") + "|" + described(m.time) + "/" +
          std::to_string(static_cast<int>(m.time_grain)) + "|" + m.content.value_or("-") + "|" +
          m.images.value_or("-");
  if (m.comment) {
    text += "|comment " + described(m.comment->time) + "|" + m.comment->content.value_or("-");
    text += m.comment->user == m.user ? "|same author" : "|other author";
  }
  return text;
}

inline std::vector<std::string> described(const std::vector<MessagePtr>& messages) {
  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(described(*m));
  return texts;
}

inline std::vector<std::string> described(const std::vector<UserPtr>& users) {
  std::vector<std::string> texts;
  for (const auto& u : users) texts.push_back(u->uin + "|" + u->username);
  return texts;
}

inline std::vector<std::string> described(const std::vector<RankingEntry>& entries) {
  std::vector<std::string> texts;
  for (const auto& e : entries) {
    texts.push_back(e.username + "|" + e.uin + "|" + std::to_string(e.count));
  }
  return texts;
}

// The four lists, everything, the people and the ranking, alike.
inline void expect_same_lists(const Lists& expected, const Lists& actual) {
  EXPECT_EQ(described(actual.all_messages), described(expected.all_messages));
  EXPECT_EQ(described(actual.user_says), described(expected.user_says));
  EXPECT_EQ(described(actual.leaves), described(expected.leaves));
  EXPECT_EQ(described(actual.forward), described(expected.forward));
  EXPECT_EQ(described(actual.other), described(expected.other));
  EXPECT_EQ(described(actual.friends), described(expected.friends));
  EXPECT_EQ(described(actual.most_interactive_user), described(expected.most_interactive_user));
}

}  // namespace loomhaven::testing
