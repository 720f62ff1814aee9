/*
 * Builds the cards of the current page directly from records in memory, with no request or answer
 * in between. The whole list and the records shown are shared pointers, so a search swaps data_
 * and clearing it restores all_ without copying records. Null lists become empty ones, which lets
 * the paging code dereference data_ freely.
 */
#include "views/paginated_container.h"

#include "views/qt_text.h"

namespace loomhaven {

namespace {

PaginatedContainer::Records or_empty(PaginatedContainer::Records records) {
  return records ? std::move(records) : std::make_shared<const std::vector<ListRecord>>();
}

}  // namespace

PaginatedContainer::PaginatedContainer(const ResultList& list, Records data, StatusSink& status,
                                       std::string placeholder_avatar, PictureSources sources,
                                       QObject* parent)
    : ListPageModel(to_qstring(list.title), list.page_size, list.cards, data ? data->size() : 0,
                    status, parent),
      all_(or_empty(std::move(data))),
      data_(all_),
      placeholder_avatar_(std::move(placeholder_avatar)),
      sources_(std::move(sources)),
      users_(new UserCardModel(this)),
      messages_(new MessageCardModel(this)) {}

void PaginatedContainer::show_records(Records shown) {
  data_ = or_empty(std::move(shown));
  reset_records(data_->size());
  show_page();
}

void PaginatedContainer::show_page() {
  const paging::Slice slice = cursor().slice();
  std::vector<UserCardRow> user_rows;
  std::vector<MessageCardRow> message_rows;
  for (std::size_t i = slice.begin; i < slice.end; ++i) {
    const ListRecord& record = (*data_)[i];
    // A record holds either a person or a message, and a null pointer of either kind is skipped. A
    // page may therefore show fewer cards than its slice has positions, which is why emptiness is
    // judged from the rows built and not from the slice.
    if (const auto* user = std::get_if<UserPtr>(&record); user != nullptr && *user) {
      user_rows.push_back(user_card_row(**user, sources_));
    } else if (const auto* message = std::get_if<MessagePtr>(&record);
               message != nullptr && *message) {
      message_rows.push_back(message_card_row(**message, placeholder_avatar_, sources_));
    }
  }
  const bool empty = user_rows.empty() && message_rows.empty();
  users_->set_rows(std::move(user_rows));
  messages_->set_rows(std::move(message_rows));
  page_shown(empty);
}

}  // namespace loomhaven
