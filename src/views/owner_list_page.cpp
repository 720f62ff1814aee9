/*
 * Pages through a list of row numbers and asks on_read_page for the records of the page shown.
 * Each request carries a new ticket, and the cards come back through show_posts or show_messages,
 * which drop an answer whose ticket is no longer the latest. A null list is replaced by an empty
 * one, so shown_rows_ can be dereferenced without a check.
 */
#include "views/owner_list_page.h"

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

// The base is initialised before the members, so rows->size() is read before `rows` is moved away.
// shown_rows_ copies all_rows_, which must therefore stay declared ahead of it.
OwnerListPageModel::OwnerListPageModel(sources::SourceKey source, Rows rows, StatusSink& status,
                                       QObject* parent)
    : ListPageModel(to_qstring(sources::list_source(source).title), page_size(source),
                    CardKind::message, rows ? rows->size() : 0, status, parent),
      source_(source),
      all_rows_(or_empty(std::move(rows))),
      shown_rows_(all_rows_),
      post_cards_(new PostCardModel(this)),
      message_cards_(new GuestbookCardModel(this)) {}

void OwnerListPageModel::show_rows(Rows rows) {
  shown_rows_ = or_empty(std::move(rows));
  reset_records(shown_rows_->size());
  show_page();
}

void OwnerListPageModel::show_page() {
  const paging::Slice slice = cursor().slice();
  std::vector<std::int64_t> page(shown_rows_->begin() + static_cast<std::ptrdiff_t>(slice.begin),
                                 shown_rows_->begin() + static_cast<std::ptrdiff_t>(slice.end));
  // Raised even when nothing will be read, so that a late answer for an earlier page cannot fill a
  // page that is now empty.
  const std::uint64_t ticket = ++ticket_;
  if (page.empty() || !on_read_page) {
    post_cards_->set_rows({});
    message_cards_->set_rows({});
    take_answer(ticket, true);
    return;
  }
  // The old cards stay in their models until the answer arrives; only the loading state and the
  // page text change now.
  loading_ = true;
  page_shown(pageEmpty());
  on_read_page(std::move(page), ticket);
}

bool OwnerListPageModel::take_answer(std::uint64_t ticket, bool empty) {
  if (ticket != ticket_) return false;
  loading_ = false;
  page_shown(empty);
  return true;
}

bool OwnerListPageModel::show_posts(std::uint64_t ticket, std::vector<PostCardRow> cards) {
  if (ticket != ticket_) return false;
  // Read before the move, which leaves `cards` without a dependable content.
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
