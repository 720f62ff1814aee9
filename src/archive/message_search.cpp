/*
 * Folds every message's text once at construction, then runs prepare and search under one mutex,
 * because both work on the same SearchableMessages.
 */
#include "archive/message_search.h"

namespace loomhaven {

MemorySearch::MemorySearch(const std::vector<MessagePtr>& all_messages) {
  std::int64_t id = 0;
  for (const MessagePtr& message : all_messages) {
    // A null entry is skipped without using up an id, so the ids run 0, 1, 2 without gaps.
    if (message) searchable_.add(*message, id++);
  }
  searchable_.fold_texts();
}

SearchableList MemorySearch::prepare(const std::vector<MessagePtr>& list) {
  const std::lock_guard lock(mutex_);
  return searchable_.prepare(list);
}

std::vector<MessagePtr> MemorySearch::search(const SearchableList& list,
                                             const MessageFilter& filter) {
  if (filter.is_empty()) return list.messages();
  const std::lock_guard lock(mutex_);
  return searchable_.search(nullptr, list, filter);
}

}  // namespace loomhaven
