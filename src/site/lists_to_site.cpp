#include "site/lists_to_site.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "files/picture_name.h"
#include "memories/owner_history.h"
#include "model/account_files.h"
#include "site/site_lists.h"
#include "sources/service_time.h"

namespace loomhaven::site {

namespace {

SitePerson person_of(const User& user) {
  return {user.uin, user.username, avatar_file_for(user.uin)};
}

SiteMessage message_of(const Message& m) {
  SiteMessage out;
  out.time = m.time;
  out.time_grain = m.time_grain;
  // A message without a user keeps an empty author number and name.
  if (m.user) {
    out.author_uin = m.user->uin;
    out.author_name = m.user->username;
  }
  if (m.content) out.content = *m.content;
  if (m.images) out.picture = picture_file_for(*m.images);
  // A comment without text still passes on its time, with an empty string as its text.
  if (m.comment) {
    out.comment_time = m.comment->time;
    out.comment = m.comment->content.value_or(std::string{});
  }
  return out;
}

void add_list(std::vector<SiteMessage>& to, const std::vector<MessagePtr>& from) {
  to.reserve(from.size());
  for (const MessagePtr& m : from) {
    // Null entries are skipped, so the result may be shorter than the space reserved.
    if (m) to.push_back(message_of(*m));
  }
}

// A record of an owner's list as the merged history holds it: its time and its text.
using RecordKey = std::pair<std::optional<DateTime>, std::string_view>;

// The merged list as the site counts it: each message the feed's own is shown on the feed's
// page, each record of the owner's list (`keys`, in that list's order) on its list's page.
HistoryList history_of(const std::vector<MessagePtr>& feed_list, std::size_t feed_position,
                       const std::vector<MessagePtr>& merged, const std::vector<RecordKey>& keys,
                       std::size_t owner_position) {
  std::unordered_map<const Message*, std::size_t> feed_index;
  std::size_t shown = 0;
  for (const MessagePtr& m : feed_list) {
    if (m) feed_index.emplace(m.get(), shown++);
  }
  // Records of one time and text are one another's equals: any order of them will do.
  std::map<RecordKey, std::deque<std::size_t>> records;
  for (std::size_t i = 0; i < keys.size(); ++i) records[keys[i]].push_back(i);
  HistoryList history;
  history.messages.reserve(merged.size());
  history.shown_at.reserve(merged.size());
  for (const MessagePtr& m : merged) {
    if (!m) continue;
    EntryRef ref;
    if (const auto found = feed_index.find(m.get()); found != feed_index.end()) {
      ref = {feed_position, found->second};
    } else {
      const auto record = records.find({m->time, m->content.value_or(std::string{})});
      // The merge makes a record of each entry of the list and of nothing else.
      if (record == records.end() || record->second.empty()) continue;
      ref = {owner_position, record->second.front()};
      record->second.pop_front();
    }
    history.messages.push_back(message_of(*m));
    history.shown_at.push_back(ref);
  }
  return history;
}

void add_history(SiteInput& input, const StateSnapshot& feed) {
  if (input.owner.empty()) return;
  const StateSnapshot merged = memories::with_owner_lists(feed, input.owner);
  const std::vector<SiteList> lists = site_lists(input);
  const auto position_of = [&lists](SiteListKind kind) {
    return static_cast<std::size_t>(
        std::find_if(lists.begin(), lists.end(),
                     [kind](const SiteList& l) { return l.kind == kind; }) -
        lists.begin());
  };
  // One of the owner's lists in the place of the feed's list it merged into.
  const auto add = [&](const ResultList& list, const auto& records, auto unix_time_of,
                       SiteListKind kind) {
    std::vector<RecordKey> keys;
    keys.reserve(records.size());
    for (const auto& r : records)
      keys.emplace_back(sources::service_time(unix_time_of(r)), r.content);
    const std::size_t at = message_list_position(list);
    input.history[at] =
        history_of(*list.messages_in(feed), at, *list.messages_in(merged), keys, position_of(kind));
  };
  if (input.owner.posts) {
    add(
        *find_result_list("User"), *input.owner.posts,
        [](const sources::Post& p) { return p.created; }, SiteListKind::posts);
  }
  if (input.owner.guestbook) {
    add(
        *find_result_list("Leave"), *input.owner.guestbook,
        [](const sources::GuestbookMessage& m) { return m.time; }, SiteListKind::guestbook);
  }
}

}  // namespace

std::string picture_file_for(std::string_view address) {
  // The empty result is what message_of stores as the picture when the address is not one to
  // fetch.
  if (!is_remote_picture(address)) return {};
  return std::string{account_files::pictures} + "/" + picture_file_name(address);
}

std::string avatar_file_for(std::string_view uin) {
  // Account numbers are digits; anything else never becomes part of a path.
  if (uin.empty() || uin.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return std::string{account_files::avatars} + "/" + std::string{uin} + ".jpg";
}

SiteInput site_input_from(const StateSnapshot& lists, const sources::SourceLists& owner) {
  SiteInput input;
  input.owner = owner;
  if (lists.now_login_user) input.account = person_of(*lists.now_login_user);
  for (const ResultList* list : message_lists()) {
    add_list(input.messages_of(*list), *list->messages_in(lists));
  }
  for (const UserPtr& user : lists.friends) {
    if (user) input.people.push_back(person_of(*user));
  }
  for (const RankingEntry& entry : lists.most_interactive_user) {
    input.ranking.push_back({{entry.uin, entry.username, avatar_file_for(entry.uin)}, entry.count});
  }
  add_history(input, lists);
  return input;
}

}  // namespace loomhaven::site
