/*
 * Works in two stages: summarise reduces a snapshot to plain values, and interaction_lines sets
 * those values into fixed sentences. quote_text stands apart and needs only a quote. Neither stage
 * changes its input.
 */
#include "harvest/summary_values.h"

namespace loomhaven {

namespace {

std::string spaced(const std::string& value) { return " " + value + " "; }

}  // namespace

SummaryValues summarise(const StateSnapshot& snapshot, const Endpoints& endpoints) {
  SummaryValues values;
  // Without a login both fields stay empty strings; the placeholder is used only for the earliest
  // post and the top person.
  if (snapshot.now_login_user) {
    values.avatar_url = snapshot.now_login_user->avatar_url;
    values.username = snapshot.now_login_user->username;
  }
  values.posts = snapshot.user_says.size();
  values.leaves = snapshot.leaves.size();
  values.people = snapshot.friends.size();

  // The lists are newest first, so the earliest post is the last one.
  const MessagePtr earliest = snapshot.user_says.empty() ? nullptr : snapshot.user_says.back();
  // Time and content fall back separately, so a post without a time still shows its text.
  values.earliest_time =
      earliest && earliest->time ? earliest->time->to_text() : std::string{summary_nothing};
  values.earliest_content =
      earliest && earliest->content ? *earliest->content : std::string{summary_nothing};
  // The ranking is ordered by falling count, so its front entry is the top person.
  values.top_person = snapshot.most_interactive_user.empty()
                          ? std::string{summary_nothing}
                          : snapshot.most_interactive_user.front().username;

  int position = 1;
  for (const RankingEntry& entry : snapshot.most_interactive_user) {
    values.ranking.push_back(
        RankingRow{std::to_string(position) + ".", endpoints.avatar_url(entry.uin),
                   "@" + entry.username + " 交互" + std::to_string(entry.count) + "次"});
    ++position;
  }
  return values;
}

std::vector<InteractionLine> interaction_lines(const SummaryValues& values) {
  // The placeholder passes through the same wording: with no ranking, the last value reads " @无 ".
  return {
      {"你发布了", spaced(std::to_string(values.posts)), "条说说"},
      {"有", spaced(std::to_string(values.leaves)), "条留言"},
      {"有", spaced(std::to_string(values.people)), "个人与你空间有过交互"},
      {"最早的说说发布在", spaced(values.earliest_time), "，那个时候的你有这么多烦恼嘛"},
      {"和你交互最多的人是", spaced("@" + values.top_person), "现在的她/他怎么样了呢"},
  };
}

std::string quote_text(const Quote& quote) {
  return "一言: " + quote.hitokoto + "\n出自: " + quote.source;
}

}  // namespace loomhaven
