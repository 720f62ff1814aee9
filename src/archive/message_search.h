// The searches of one session's lists, whatever the lists came from: lists read from an
// archive are searched through its index (ArchiveSession), lists that a harvest left in
// memory only by a scan of their folded texts. Either is safe to use from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "archive/archive_search.h"

namespace loomhaven {

class MessageSearch {
 public:
  virtual ~MessageSearch() = default;

  // One of the session's lists, readied for searches once when its page opens.
  virtual SearchableList prepare(const std::vector<MessagePtr>& list) = 0;
  // The messages of the list that match the filter, in the list's order; the whole list
  // for an empty filter. Never fails on the filter's text.
  virtual std::vector<MessagePtr> search(const SearchableList& list,
                                         const MessageFilter& filter) = 0;
  // Does ahead, off the UI thread, what the first search would otherwise wait for.
  virtual void warm_up() = 0;
};

// Lists held only in memory: every text, whatever its length, is found by the scan.
class MemorySearch final : public MessageSearch {
 public:
  // `all_messages` holds every message the lists are made of; their texts are folded here.
  explicit MemorySearch(const std::vector<MessagePtr>& all_messages);

  SearchableList prepare(const std::vector<MessagePtr>& list) override;
  std::vector<MessagePtr> search(const SearchableList& list, const MessageFilter& filter) override;
  void warm_up() override {}

 private:
  std::mutex mutex_;
  SearchableMessages searchable_;
};

}  // namespace loomhaven
