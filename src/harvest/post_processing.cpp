#include "harvest/post_processing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace loomhaven {

namespace {

constexpr std::size_t ranking_size = 10;
constexpr std::string_view guestbook_word = "留言";
constexpr std::string_view forward_word = "转发";

// Views into the strings of a User, so the messages must outlive any index keyed by this. Name and
// number count together: one uin seen under two usernames makes two ranking entries.
struct NamePair {
  std::string_view username;
  std::string_view uin;
  bool operator==(const NamePair&) const = default;
};

struct NamePairHash {
  std::size_t operator()(const NamePair& pair) const noexcept {
    const std::hash<std::string_view> hash;
    return hash(pair.username) * 31U ^ hash(pair.uin);
  }
};

std::vector<RankingEntry> rank_people(const std::vector<MessagePtr>& messages) {
  std::unordered_map<NamePair, std::size_t, NamePairHash> index;
  std::vector<RankingEntry> entries;
  for (const MessagePtr& message : messages) {
    if (!message || !message->user) continue;
    const User& user = *message->user;
    // entries.size() is the place a new pair is about to take. For a pair already known
    // try_emplace changes nothing and slot leads to its earlier place, so the increment below
    // serves both cases.
    const auto [slot, inserted] =
        index.try_emplace(NamePair{user.username, user.uin}, entries.size());
    if (inserted) entries.push_back(RankingEntry{user.username, user.uin, 0});
    ++entries[slot->second].count;
  }
  // Stable: equal counts keep the order in which each pair was first met.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const RankingEntry& a, const RankingEntry& b) { return a.count > b.count; });
  if (entries.size() > ranking_size) entries.resize(ranking_size);
  return entries;
}

// One record per key, in the order each key was first met, the last record met kept.
template <typename Record, typename KeyOf>
std::vector<Record> unique_by(const std::vector<Record>& records, KeyOf key_of) {
  // The keys view text owned by the records of the input, which stays unchanged during the loop,
  // so they remain valid even after a record in the result is replaced.
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(records.size());
  std::vector<Record> unique;
  for (const Record& record : records) {
    const std::optional<std::string_view> key = key_of(record);
    if (!key) continue;
    const auto [slot, inserted] = index.try_emplace(*key, unique.size());
    if (inserted) {
      unique.push_back(record);
    } else {
      // Only the record changes, not its place: keys A, B, A give the second A first and then B.
      unique[slot->second] = record;
    }
  }
  return unique;
}

std::vector<UserPtr> unique_friends(const std::vector<UserPtr>& friends) {
  return unique_by(friends, [](const UserPtr& user) -> std::optional<std::string_view> {
    if (!user) return std::nullopt;
    return std::string_view(user->uin);
  });
}

// Messages that are null or have no text are dropped here, which is why newest_first can read
// through each pointer unchecked.
std::vector<MessagePtr> unique_messages(const std::vector<MessagePtr>& messages) {
  return unique_by(messages, [](const MessagePtr& message) -> std::optional<std::string_view> {
    if (!message || !message->content || message->content->empty()) return std::nullopt;
    return std::string_view(*message->content);
  });
}

// A date-time as one number that orders like the date-time itself (years up to 9999).
std::uint64_t sort_key(const std::optional<DateTime>& time) {
  // A message without a time takes the earliest one and so lands at the end of the newest-first
  // list.
  const DateTime t = time.value_or(DateTime::earliest());
  auto field = [](int value) { return static_cast<std::uint64_t>(value < 0 ? 0 : value); };
  // Each multiplier is larger than its field's highest value, so a lower field cannot carry into a
  // higher one. For 2019-03-04 the date part is (2019 * 13 + 3) * 32 + 4 = 840004, and the next
  // day gives 840005.
  return (((((field(t.year) * 13 + field(t.month)) * 32 + field(t.day)) * 24 + field(t.hour)) * 60 +
           field(t.minute)) *
              60 +
          field(t.second)) *
             1000000 +
         field(t.microsecond);
}

// Newest first, equal times in their present order. Sorting keys with positions
// beside them keeps the comparisons away from the records.
void newest_first(std::vector<MessagePtr>& messages) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    order.emplace_back(sort_key(messages[i]->time), static_cast<std::uint32_t>(i));
  }
  // The position breaks ties, so std::sort gives one fixed order here although it is not stable
  // itself.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<MessagePtr> sorted;
  sorted.reserve(messages.size());
  for (const auto& [key, index] : order) sorted.push_back(std::move(messages[index]));
  messages = std::move(sorted);
}

enum class Category { leaves, forward, user_says, other };

struct Classified {
  MessagePtr message;
  Category category;
  std::optional<std::string> content;  // nothing when the text stays as it is
};

// Changes no record: the new text waits in the result until run_steps applies it under the lock.
std::vector<Classified> classify(const std::vector<MessagePtr>& messages, const UserPtr& login) {
  std::vector<Classified> result;
  result.reserve(messages.size());
  std::string name_with_separator;
  for (const MessagePtr& message : messages) {
    if (!message || !message->content || message->content->empty()) continue;
    // Read only when there is something to classify: an empty harvest needs no login.
    if (!login) throw std::runtime_error("no logged-in user");
    const std::string& name = login->username;
    if (name_with_separator.empty()) name_with_separator = name + std::string(name_separator);

    const std::string_view content = *message->content;
    Category category = Category::other;
    std::optional<std::string> working;
    // The order of the tests decides: a text with both words is a guestbook entry, and the name
    // matters only when neither word occurs.
    if (content.find(guestbook_word) != std::string_view::npos) {
      category = Category::leaves;
      working = remove_all(content, name);
    } else if (content.find(forward_word) != std::string_view::npos) {
      category = Category::forward;
    } else if (content.find(name) != std::string_view::npos) {
      category = Category::user_says;
      working = remove_all(content, name_with_separator);
    } else {
      working = remove_all(content, name_with_separator);
    }
    // Removes the bare name from what the first removal left. With the name "Ann", "Ann ：hello"
    // becomes "hello" in the first step; the second finds nothing, so working is kept. When
    // neither finds anything, content stays empty and the record keeps its text.
    std::optional<std::string> cleaned = remove_all(working ? *working : content, name);
    result.push_back(
        Classified{message, category, cleaned ? std::move(cleaned) : std::move(working)});
  }
  return result;
}

void run_steps(SessionState& state) {
  std::vector<MessagePtr> harvested;
  std::vector<UserPtr> friends;
  UserPtr login;
  {
    const std::lock_guard lock(state.mutex);
    // Copies the pointers, not the records, so later changes to a record show through both lists.
    harvested = state.all_messages;
    friends = state.friends;
    login = state.now_login_user;
  }

  std::vector<RankingEntry> ranking = rank_people(harvested);
  {
    const std::lock_guard lock(state.mutex);
    state.most_interactive_user = std::move(ranking);
  }
  std::vector<UserPtr> people = unique_friends(friends);
  {
    const std::lock_guard lock(state.mutex);
    state.friends = std::move(people);
  }
  std::vector<MessagePtr> messages = unique_messages(harvested);
  newest_first(messages);
  {
    const std::lock_guard lock(state.mutex);
    // Copied, not moved, because classify still needs the list below.
    state.all_messages = messages;
  }

  std::vector<Classified> classified = classify(messages, login);
  // Records are shared with any snapshot a reader holds: change them under the lock.
  const std::lock_guard lock(state.mutex);
  for (Classified& entry : classified) {
    if (entry.content) entry.message->content = std::move(*entry.content);
    switch (entry.category) {
      case Category::leaves:
        state.leaves.push_back(entry.message);
        break;
      case Category::forward:
        state.forward.push_back(entry.message);
        break;
      case Category::user_says:
        // The record is shared with all_messages, so the login user shows as its author there too.
        // The ranking was counted before this and is not affected.
        entry.message->user = login;
        state.user_says.push_back(entry.message);
        break;
      case Category::other:
        state.other.push_back(entry.message);
        break;
    }
  }
}

}  // namespace

// Every occurrence, left to right, without overlaps; nothing when there is none (so
// that the common case copies nothing). An empty needle changes nothing.
std::optional<std::string> remove_all(std::string_view text, std::string_view needle) {
  if (needle.empty()) return std::nullopt;
  std::size_t found = text.find(needle);
  if (found == std::string_view::npos) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  // pos is the start of the text not yet copied. The search goes on in the original text, so a
  // match formed by joining the remains is kept: "aabb" without "ab" gives "ab".
  std::size_t pos = 0;
  while (found != std::string_view::npos) {
    out.append(text.substr(pos, found - pos));
    pos = found + needle.size();
    found = text.find(needle, pos);
  }
  out.append(text.substr(pos));
  return out;
}

void clean_content(SessionState& state, StatusSink& status) {
  try {
    run_steps(state);
  } catch (const std::exception& error) {
    // Unwinding has already released the state's mutex, so the sink is called without it held.
    status.log(std::string("清理内容时发生错误: ") + error.what(), status::error);
  } catch (...) {
    status.log("清理内容时发生错误: unknown error", status::error);
  }
}

}  // namespace loomhaven
