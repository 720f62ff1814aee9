// What the summary dashboard shows, worked out from one snapshot of the session state:
// the counts, the earliest post, the top person, the ranking rows and the quote text.
// Free of any toolkit so that the values can be checked on their own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/endpoints.h"
#include "model/session_state.h"
#include "service/quote.h"

namespace loomhaven {

inline constexpr std::string_view summary_nothing = "无";

struct RankingRow {
  std::string position;  // "1."
  std::string avatar_url;
  std::string label;  // "@{username} 交互{count}次"
  bool operator==(const RankingRow&) const = default;
};

// One line of the interaction card: its own text, the highlighted value span (with its
// blanks) and the tail span.
struct InteractionLine {
  std::string text;
  std::string value;
  std::string tail;
  bool operator==(const InteractionLine&) const = default;
};

struct SummaryValues {
  std::string avatar_url;
  std::string username;
  std::size_t posts = 0;
  std::size_t leaves = 0;
  std::size_t people = 0;
  std::string earliest_time;
  std::string earliest_content;
  std::string top_person;
  std::vector<RankingRow> ranking;
};

SummaryValues summarise(const StateSnapshot& snapshot, const Endpoints& endpoints);

// Lines 2 to 6 of the interaction card, in order.
std::vector<InteractionLine> interaction_lines(const SummaryValues& values);

// "一言: {quote}\n出自: {source}".
std::string quote_text(const Quote& quote);

}  // namespace loomhaven
