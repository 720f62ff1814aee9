// What the search bar of one list page or of the picture wall finds: the messages of its
// list that match (through the session's searches), or for the people list the people
// whose name or number holds the text. Called off the UI thread; the list is readied for
// searching in the background when its page opens (or at the first search, if that comes
// sooner), never on the opening path.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "archive/message_search.h"
#include "export/export_records.h"

namespace loomhaven {

class ListSearch {
 public:
  // Gives the session's searches; asked once, at the first search.
  using SearchSource = std::function<std::shared_ptr<MessageSearch>()>;

  // A list of messages.
  ListSearch(SearchSource source, std::vector<MessagePtr> messages);
  // The people list, searched by text only.
  explicit ListSearch(std::vector<UserPtr> people);

  // In the list's order. Safe from any thread.
  std::vector<MessagePtr> find_messages(const MessageFilter& filter);
  std::vector<ListRecord> find(const MessageFilter& filter);

  // Readies the list and the session's searches ahead of the first search; run off the
  // UI thread when the page opens.
  void warm_up();

 private:
  // The session's searches and the list readied, under the lock.
  std::pair<std::shared_ptr<MessageSearch>, const SearchableList*> ready();

  std::mutex mutex_;
  SearchSource source_;
  std::vector<MessagePtr> messages_;
  std::vector<UserPtr> people_;
  bool people_list_ = false;
  std::shared_ptr<MessageSearch> search_;
  std::optional<SearchableList> prepared_;
};

}  // namespace loomhaven
