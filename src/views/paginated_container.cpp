#include "views/paginated_container.h"

#include <algorithm>

#include "views/qt_text.h"

namespace loomhaven {

PaginatedContainer::PaginatedContainer(const ResultList& list, Records data, StatusSink& status,
                                       std::string placeholder_avatar, PictureSources sources,
                                       QObject* parent)
    : QObject(parent),
      all_(data ? std::move(data) : std::make_shared<const std::vector<ListRecord>>()),
      data_(all_),
      title_(to_qstring(list.title)),
      cards_(list.cards),
      formats_(formats_offered(cards_, data_->size())),
      status_(status),
      placeholder_avatar_(std::move(placeholder_avatar)),
      sources_(std::move(sources)),
      cursor_(data_->size(), list.page_size),
      users_(new UserCardModel(this)),
      messages_(new MessageCardModel(this)),
      image_actions_(new ImageActions(this)) {}

QStringList PaginatedContainer::exportItems() const {
  QStringList items;
  for (const ExportFormat format : formats_) items << to_qstring(format_info(format).menu_label);
  return items;
}

void PaginatedContainer::set_search(SearchFilterModel* search) {
  search_ = search;
  if (search_) search_->setParent(this);
}

void PaginatedContainer::show_records(Records shown) {
  data_ = shown ? std::move(shown) : std::make_shared<const std::vector<ListRecord>>();
  formats_ = formats_offered(cards_, data_->size());
  cursor_.reset(data_->size(), cursor_.per_page());
  emit recordsChanged();
  update_page_info();
}

void PaginatedContainer::nextPage() {
  if (cursor_.next()) update_page_info();
}

void PaginatedContainer::previousPage() {
  if (cursor_.previous()) update_page_info();
}

void PaginatedContainer::jumpToPage(const QString& text) {
  if (!cursor_.jump(text)) {
    status_.log(invalid_page_text, status::error);
    return;
  }
  update_page_info();
}

void PaginatedContainer::exportAt(int index) {
  if (exporting_ || !on_export) return;
  if (index < 0 || static_cast<std::size_t>(index) >= formats_.size()) return;
  exporting_ = true;
  emit exportingChanged();
  on_export(formats_[static_cast<std::size_t>(index)]);
}

void PaginatedContainer::export_finished() {
  if (!exporting_) return;
  exporting_ = false;
  emit exportingChanged();
}

void PaginatedContainer::update_page_info() {
  load_page_data();
  page_text_ = cursor_.text();
  shown_ = true;
  emit pageChanged();
}

void PaginatedContainer::load_page_data() {
  const paging::Slice slice = cursor_.slice();
  std::vector<UserCardRow> user_rows;
  std::vector<MessageCardRow> message_rows;
  for (std::size_t i = slice.begin; i < slice.end; ++i) {
    const ListRecord& record = (*data_)[i];
    if (const auto* user = std::get_if<UserPtr>(&record); user != nullptr && *user) {
      user_rows.push_back(user_card_row(**user, sources_));
    } else if (const auto* message = std::get_if<MessagePtr>(&record);
               message != nullptr && *message) {
      message_rows.push_back(message_card_row(**message, placeholder_avatar_, sources_));
    }
  }
  page_empty_ = user_rows.empty() && message_rows.empty();
  users_->set_rows(std::move(user_rows));
  messages_->set_rows(std::move(message_rows));
}

}  // namespace loomhaven
