#include "memories/owner_history.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "harvest/post_processing.h"
#include "memories/owner_matching.h"
#include "sources/service_time.h"

namespace loomhaven::memories {

namespace {

// What the feed's guestbook items print before the message's text, of "{writer} 在 {owner}
// 的空间留言：{text}" (the owner's name is gone by then, post-processing took it out).
constexpr std::string_view guestbook_wording = "的空间留言\xEF\xBC\x9A";

DateTime time_or_earliest(const MessagePtr& message) {
  return message && message->time ? *message->time : DateTime::earliest();
}

bool newer(const MessagePtr& a, const MessagePtr& b) {
  return time_or_earliest(a) > time_or_earliest(b);
}

// Newest first, equal times in their order. The lists mostly come sorted already.
void sort_newest_first(std::vector<MessagePtr>& messages) {
  if (!std::is_sorted(messages.begin(), messages.end(), newer)) {
    std::stable_sort(messages.begin(), messages.end(), newer);
  }
}

// Both lists together newest first; of equal times, those of `first` before `second`'s.
std::vector<MessagePtr> merged_newest_first(std::vector<MessagePtr> first,
                                            std::vector<MessagePtr> second) {
  sort_newest_first(first);
  sort_newest_first(second);
  std::vector<MessagePtr> merged;
  merged.reserve(first.size() + second.size());
  std::merge(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()),
             std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()),
             std::back_inserter(merged), newer);
  return merged;
}

// One record per author of the owner's lists, as the feed shares one per person.
class Authors {
 public:
  UserPtr of(const std::string& uin, const std::string& name) {
    UserPtr& user = users_[uin + '\n' + name];
    if (!user) user = std::make_shared<User>(uin, name, endpoints_);
    return user;
  }

 private:
  const Endpoints endpoints_ = Endpoints::from_build();
  std::unordered_map<std::string, UserPtr> users_;
};

// An owner's list as messages, with what matching compares of each.
struct OwnerRecords {
  std::vector<MessagePtr> messages;
  std::vector<MatchEntry> entries;
  // The entries' texts that are not the messages' own.
  std::deque<std::string> texts;
};

// The owner's name taken out of a record's text as post-processing takes it out of a feed
// item's: first `first` (the name, in 说说 with the separator after it), then the name.
class NameRemoval {
 public:
  NameRemoval(const UserPtr& login, bool with_separator) : active_(login != nullptr) {
    if (!login) return;
    name_ = login->username;
    first_ = with_separator ? name_ + std::string(name_separator) : name_;
  }

  std::string_view apply(std::string_view text, std::deque<std::string>& kept) const {
    // Without a login post-processing left the feed's texts as they came.
    if (!active_) return text;
    std::optional<std::string> working = remove_all(text, first_);
    std::optional<std::string> cleaned = remove_all(working ? *working : text, name_);
    if (cleaned) return kept.emplace_back(std::move(*cleaned));
    if (working) return kept.emplace_back(std::move(*working));
    return text;
  }

 private:
  bool active_;
  std::string name_;
  std::string first_;
};

MessagePtr message_at(std::int64_t unix_seconds, const UserPtr& author, const std::string& text) {
  auto message = std::make_shared<Message>();
  message->user = author;
  message->time = sources::service_time(unix_seconds);
  // The grain the feed gives a time it prints to the minute or the second.
  if (message->time) message->time_grain = grain_of_span(*message->time, *message->time);
  message->content = text;
  return message;
}

void add_record(OwnerRecords& records, MessagePtr message, const NameRemoval& removal) {
  records.entries.push_back(MatchEntry{message->time, message->time_grain,
                                       removal.apply(*message->content, records.texts)});
  records.messages.push_back(std::move(message));
}

OwnerRecords post_records(const std::vector<sources::Post>& posts, const UserPtr& login,
                          Authors& authors) {
  OwnerRecords records;
  records.messages.reserve(posts.size());
  records.entries.reserve(posts.size());
  const NameRemoval removal(login, true);
  for (const sources::Post& post : posts) {
    MessagePtr message =
        message_at(post.created, login ? login : authors.of(post.uin, post.name), post.content);
    // The feed's own rule for a picture: one address, saved under its digest.
    if (!post.pictures.empty()) {
      std::string address = post.pictures.front().best_address();
      if (is_remote_picture(address)) message->images = std::move(address);
    }
    add_record(records, std::move(message), removal);
  }
  return records;
}

OwnerRecords guestbook_records(const std::vector<sources::GuestbookMessage>& guestbook,
                               const UserPtr& login, Authors& authors) {
  OwnerRecords records;
  records.messages.reserve(guestbook.size());
  records.entries.reserve(guestbook.size());
  const NameRemoval removal(login, false);
  for (const sources::GuestbookMessage& entry : guestbook) {
    add_record(records, message_at(entry.time, authors.of(entry.uin, entry.name), entry.content),
               removal);
  }
  return records;
}

std::string_view post_text(std::string_view content) { return content; }

// The message's own text of a feed's guestbook item; nothing to match in any other item
// that post-processing put in 留言 (a post that mentions the word).
std::string_view guestbook_text(std::string_view content) {
  const std::size_t at = content.find(guestbook_wording);
  if (at == std::string_view::npos) return {};
  return content.substr(at + guestbook_wording.size());
}

// The records and the feed's items that are none of them; the records that no item is go
// to `added` too.
std::vector<MessagePtr> with_records(const std::vector<MessagePtr>& items, OwnerRecords records,
                                     const std::function<std::string_view(std::string_view)>& text,
                                     std::vector<MessagePtr>& added) {
  std::vector<MatchEntry> item_entries;
  item_entries.reserve(items.size());
  for (const MessagePtr& item : items) {
    item_entries.push_back(item && item->content
                               ? MatchEntry{item->time, item->time_grain, text(*item->content)}
                               : MatchEntry{});
  }
  const auto matches = match_records(item_entries, records.entries);
  std::vector<bool> shown(records.messages.size(), false);
  std::vector<MessagePtr> others;
  others.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (matches[i]) {
      shown[*matches[i]] = true;
    } else {
      others.push_back(items[i]);
    }
  }
  for (std::size_t r = 0; r < records.messages.size(); ++r) {
    if (!shown[r]) added.push_back(records.messages[r]);
  }
  return merged_newest_first(std::move(records.messages), std::move(others));
}

}  // namespace

StateSnapshot with_owner_lists(const StateSnapshot& feed, const sources::SourceLists& owner) {
  StateSnapshot merged = feed;
  if (owner.empty()) return merged;
  Authors authors;
  std::vector<MessagePtr> added;
  if (owner.posts) {
    merged.user_says = with_records(
        feed.user_says, post_records(*owner.posts, feed.now_login_user, authors), post_text, added);
  }
  if (owner.guestbook) {
    merged.leaves =
        with_records(feed.leaves, guestbook_records(*owner.guestbook, feed.now_login_user, authors),
                     guestbook_text, added);
  }
  if (!added.empty())
    merged.all_messages = merged_newest_first(feed.all_messages, std::move(added));
  return merged;
}

}  // namespace loomhaven::memories
