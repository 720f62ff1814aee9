#include "views/owner_list_page.h"

#include "model/result_lists.h"
#include "views/paginated_container.h"
#include "views/qt_text.h"

namespace loomhaven {

namespace {

OwnerListPageModel::Rows or_empty(OwnerListPageModel::Rows rows) {
  return rows ? std::move(rows) : std::make_shared<const std::vector<std::int64_t>>();
}

}  // namespace

int OwnerListPageModel::page_size(sources::SourceKey source) {
  return source == sources::SourceKey::posts ? 4 : 6;
}

OwnerListPageModel::OwnerListPageModel(sources::SourceKey source, Rows rows, StatusSink& status,
                                       QObject* parent)
    : QObject(parent),
      source_(source),
      title_(to_qstring(sources::list_source(source).title)),
      all_rows_(or_empty(std::move(rows))),
      shown_rows_(all_rows_),
      status_(status),
      cursor_(shown_rows_->size(), page_size(source)),
      formats_(formats_offered(CardKind::message, shown_rows_->size())),
      post_cards_(new PostCardModel(this)),
      message_cards_(new GuestbookCardModel(this)),
      image_actions_(new ImageActions(this)) {}

QStringList OwnerListPageModel::exportItems() const {
  QStringList items;
  for (const ExportFormat format : formats_) items << to_qstring(format_info(format).menu_label);
  return items;
}

void OwnerListPageModel::set_search(SearchFilterModel* search) {
  search_ = search;
  if (search_) search_->setParent(this);
}

void OwnerListPageModel::show_rows(Rows rows) {
  shown_rows_ = or_empty(std::move(rows));
  formats_ = formats_offered(CardKind::message, shown_rows_->size());
  cursor_.reset(shown_rows_->size(), cursor_.per_page());
  emit recordsChanged();
  read_page();
}

void OwnerListPageModel::nextPage() {
  if (cursor_.next()) read_page();
}

void OwnerListPageModel::previousPage() {
  if (cursor_.previous()) read_page();
}

void OwnerListPageModel::jumpToPage(const QString& text) {
  if (!cursor_.jump(text)) {
    status_.log(PaginatedContainer::invalid_page_text, status::error);
    return;
  }
  read_page();
}

void OwnerListPageModel::exportAt(int index) {
  if (exporting_ || !on_export) return;
  if (index < 0 || static_cast<std::size_t>(index) >= formats_.size()) return;
  exporting_ = true;
  emit exportingChanged();
  on_export(formats_[static_cast<std::size_t>(index)]);
}

void OwnerListPageModel::export_finished() {
  if (!exporting_) return;
  exporting_ = false;
  emit exportingChanged();
}

void OwnerListPageModel::read_page() {
  const paging::Slice slice = cursor_.slice();
  std::vector<std::int64_t> page(shown_rows_->begin() + static_cast<std::ptrdiff_t>(slice.begin),
                                 shown_rows_->begin() + static_cast<std::ptrdiff_t>(slice.end));
  page_text_ = cursor_.text();
  shown_ = true;
  const std::uint64_t ticket = ++ticket_;
  if (page.empty() || !on_read_page) {
    take_answer(ticket, true);
    post_cards_->set_rows({});
    message_cards_->set_rows({});
    return;
  }
  loading_ = true;
  emit pageChanged();
  on_read_page(std::move(page), ticket);
}

bool OwnerListPageModel::take_answer(std::uint64_t ticket, bool empty) {
  if (ticket != ticket_) return false;
  loading_ = false;
  page_empty_ = empty;
  emit pageChanged();
  return true;
}

bool OwnerListPageModel::show_posts(std::uint64_t ticket, std::vector<PostCardRow> cards) {
  if (ticket != ticket_) return false;
  const bool empty = cards.empty();
  post_cards_->set_rows(std::move(cards));
  return take_answer(ticket, empty);
}

bool OwnerListPageModel::show_messages(std::uint64_t ticket, std::vector<GuestbookCardRow> cards) {
  if (ticket != ticket_) return false;
  const bool empty = cards.empty();
  message_cards_->set_rows(std::move(cards));
  return take_answer(ticket, empty);
}

}  // namespace loomhaven
