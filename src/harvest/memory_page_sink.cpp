/*
 * Gathers the messages of successive pages into one list, telling for each page how many items
 * came and the span of their times, and later hands out deep copies of the list. begin empties it,
 * so one sink can serve several harvests in turn.
 */
#include "harvest/memory_page_sink.h"

#include <mutex>

namespace loomhaven {

HarvestPlan MemoryPageSink::begin(const HarvestStart& /*start*/) {
  messages_.clear();
  HarvestPlan plan;
  plan.first = true;
  plan.walks.push_back(PlannedWalk{1, WalkKind::full});
  return plan;
}

PageReceipt MemoryPageSink::put_page(const PagePlace& /*place*/,
                                     const std::vector<FeedItem>& items) {
  PageReceipt receipt;
  for (const FeedItem& item : items) {
    messages_.push_back(item.message);
    ++receipt.new_items;
    // An item without a time still counts as new; newest and oldest stay empty when no item has
    // one.
    if (!item.time) continue;
    const DateTime& at = item.time->value;
    if (!receipt.newest || at > *receipt.newest) receipt.newest = at;
    if (!receipt.oldest || at < *receipt.oldest) receipt.oldest = at;
  }
  return receipt;
}

void MemoryPageSink::load_into(SessionState& state) {
  // Fresh records, as the archive gives: post-processing changes the ones it is given.
  const std::lock_guard lock(state.mutex);
  for (const MessagePtr& kept : messages_) {
    auto message = std::make_shared<Message>(deep_copy(*kept));
    if (message->user) state.friends.push_back(message->user);
    state.all_messages.push_back(std::move(message));
  }
}

}  // namespace loomhaven
