// What every list page of the window has, whatever its cards: the title, the page shown of
// how many with the states of "<" and ">", the jump field's check, the export menu's items
// and the export running, the search bar, and the picture actions. A page of the feed's
// lists (PaginatedContainer) and of the owner's lists (OwnerListPageModel) say only how
// their records become the cards of a page. Lives on the UI thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "model/export_format.h"
#include "model/result_lists.h"
#include "model/status.h"
#include "views/image_actions.h"
#include "views/page_cursor.h"
#include "views/search_filter_model.h"

namespace loomhaven {

class ListPageModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(int itemsPerPage READ itemsPerPage CONSTANT)
  Q_PROPERTY(int totalPages READ totalPages NOTIFY recordsChanged)
  Q_PROPERTY(int currentPage READ currentPage NOTIFY pageChanged)
  Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
  Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool pageEmpty READ pageEmpty NOTIFY pageChanged)
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)
  Q_PROPERTY(QStringList exportItems READ exportItems NOTIFY recordsChanged)
  // The page's search bar; none where the page is shown without one.
  Q_PROPERTY(loomhaven::SearchFilterModel* search READ search CONSTANT)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

 public:
  static constexpr std::string_view invalid_page_text = "请输入有效的页码。";

  QString title() const { return title_; }
  int itemsPerPage() const { return cursor_.per_page(); }
  int totalPages() const { return cursor_.total(); }
  int currentPage() const { return cursor_.current(); }
  // Blank, with both buttons enabled, until the first page is shown.
  QString pageText() const { return page_text_; }
  bool previousEnabled() const { return !shown_ || cursor_.previous_enabled(); }
  bool nextEnabled() const { return !shown_ || cursor_.next_enabled(); }
  bool pageEmpty() const { return page_empty_; }
  ImageActions* imageActions() const { return image_actions_; }
  QStringList exportItems() const;
  const std::vector<ExportFormat>& formats() const { return formats_; }
  SearchFilterModel* search() const { return search_; }
  bool exporting() const { return exporting_; }

  // Takes the bar over; set before the page is shown.
  void set_search(SearchFilterModel* search);

  // The page is attached to the window: the first display of page 1.
  Q_INVOKABLE void didMount() { show_page(); }
  Q_INVOKABLE void nextPage();
  Q_INVOKABLE void previousPage();
  // Refuses anything but a page number from 1 to totalPages with "请输入有效的页码。".
  Q_INVOKABLE void jumpToPage(const QString& text);
  // The export menu's item at `index` of exportItems. Ignored while an export of this
  // page runs: the menu is disabled then.
  Q_INVOKABLE void exportAt(int index);

  // Runs one export; the application sets it and calls export_finished when it is done.
  std::function<void(ExportFormat)> on_export;
  void export_finished();

 signals:
  void pageChanged();
  void exportingChanged();
  void recordsChanged();

 protected:
  ListPageModel(QString title, int per_page, CardKind cards, std::size_t records,
                StatusSink& status, QObject* parent);

  // The records shown are now `records` many, from page 1: the pages and the formats
  // offered follow (the page itself is not shown yet).
  void reset_records(std::size_t records);
  // Shows the cursor's page: its cards, then page_shown().
  virtual void show_page() = 0;
  // The page text and the buttons for the cursor's page, with whether it shows no card.
  void page_shown(bool empty);
  const PageCursor& cursor() const { return cursor_; }

 private:
  QString title_;
  CardKind cards_;
  StatusSink& status_;
  PageCursor cursor_;
  std::vector<ExportFormat> formats_;
  QString page_text_;
  bool shown_ = false;
  bool page_empty_ = false;
  bool exporting_ = false;
  ImageActions* image_actions_;
  SearchFilterModel* search_ = nullptr;
};

}  // namespace loomhaven
