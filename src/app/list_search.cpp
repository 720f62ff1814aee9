/*
 * Answers the searches of one list, whose kind the constructor fixes: people are matched directly
 * by text, while messages go through a search that ready() fetches and prepares on first use. The
 * lock covers that preparation only, not the searching.
 */
#include "app/list_search.h"

namespace loomhaven {

ListSearch::ListSearch(SearchSource source, std::vector<MessagePtr> messages)
    : source_(std::move(source)), messages_(std::move(messages)) {}

ListSearch::ListSearch(std::vector<UserPtr> people)
    : people_(std::move(people)), people_list_(true) {}

std::pair<std::shared_ptr<MessageSearch>, const SearchableList*> ListSearch::ready() {
  const std::lock_guard lock(mutex_);
  // If fetching or preparing throws, prepared_ stays empty and the next call tries again.
  if (!prepared_) {
    search_ = source_();
    prepared_ = search_->prepare(messages_);
  }
  // Never changed again once made.
  return {search_, &*prepared_};
}

std::vector<MessagePtr> ListSearch::find_messages(const MessageFilter& filter) {
  const auto [search, prepared] = ready();
  return search->search(*prepared, filter);
}

void ListSearch::warm_up() {
  if (people_list_) return;
  ready().first->warm_up();
}

std::vector<ListRecord> ListSearch::find(const MessageFilter& filter) {
  if (people_list_) return to_list_records(matching_people(people_, filter.text));
  return to_list_records(find_messages(filter));
}

}  // namespace loomhaven
