/*
 * Keeps the paging, export and search state common to the list pages. Moves go through the cursor
 * first, and only an accepted move calls the subclass's show_page, which ends in page_shown to
 * publish the result.
 */
#include "views/list_page_model.h"

#include "views/qt_text.h"

namespace loomhaven {

// formats_ is computed from cards_, so cards_ must stay declared before it in the class.
ListPageModel::ListPageModel(QString title, int per_page, CardKind cards, std::size_t records,
                             StatusSink& status, QObject* parent)
    : QObject(parent),
      title_(std::move(title)),
      cards_(cards),
      status_(status),
      cursor_(records, per_page),
      formats_(formats_offered(cards_, records)),
      image_actions_(new ImageActions(this)) {}

QStringList ListPageModel::exportItems() const {
  QStringList items;
  for (const ExportFormat format : formats_) items << to_qstring(format_info(format).menu_label);
  return items;
}

void ListPageModel::set_search(SearchFilterModel* search) {
  search_ = search;
  if (search_) search_->setParent(this);
}

// Only the page count and export items are announced here; the page text and cards stay as they
// were until show_page runs.
void ListPageModel::reset_records(std::size_t records) {
  formats_ = formats_offered(cards_, records);
  cursor_.reset(records, cursor_.per_page());
  emit recordsChanged();
}

void ListPageModel::nextPage() {
  if (cursor_.next()) show_page();
}

void ListPageModel::previousPage() {
  if (cursor_.previous()) show_page();
}

void ListPageModel::jumpToPage(const QString& text) {
  if (!cursor_.jump(text)) {
    status_.log(invalid_page_text, status::error);
    return;
  }
  show_page();
}

void ListPageModel::exportAt(int index) {
  if (exporting_ || !on_export) return;
  if (index < 0 || static_cast<std::size_t>(index) >= formats_.size()) return;
  // Set before the callback, so that an export finishing within the call can clear it through
  // export_finished; set afterwards, it would stay on and block later exports.
  exporting_ = true;
  emit exportingChanged();
  on_export(formats_[static_cast<std::size_t>(index)]);
}

void ListPageModel::export_finished() {
  if (!exporting_) return;
  exporting_ = false;
  emit exportingChanged();
}

// The fields are all set before the signal, since QML reads them again on it. From the first call
// on, the buttons follow the cursor.
void ListPageModel::page_shown(bool empty) {
  page_text_ = cursor_.text();
  shown_ = true;
  page_empty_ = empty;
  emit pageChanged();
}

}  // namespace loomhaven
