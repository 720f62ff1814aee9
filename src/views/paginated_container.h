// One result list shown as pages of cards: the page arithmetic, the cards of the page
// shown, the paging buttons' states, the jump field's check, and the export menu's items.
// A search shows its results in the same pages (the pages, and what the exports write,
// are then the results'), and clearing it the whole list again. Lives on the UI thread;
// the exports and the searches it offers are run by the application.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "model/export_format.h"
#include "model/result_lists.h"
#include "model/status.h"
#include "views/image_actions.h"
#include "views/message_card_model.h"
#include "views/page_cursor.h"
#include "views/picture_sources.h"
#include "views/search_filter_model.h"
#include "views/user_card_model.h"

namespace loomhaven {

class PaginatedContainer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("List pages are made by the application")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(int itemsPerPage READ itemsPerPage CONSTANT)
  Q_PROPERTY(int totalPages READ totalPages NOTIFY recordsChanged)
  Q_PROPERTY(int currentPage READ currentPage NOTIFY pageChanged)
  Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
  Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool pageEmpty READ pageEmpty NOTIFY pageChanged)
  Q_PROPERTY(loomhaven::UserCardModel* users READ users CONSTANT)
  Q_PROPERTY(loomhaven::MessageCardModel* messages READ messages CONSTANT)
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)
  Q_PROPERTY(QStringList exportItems READ exportItems NOTIFY recordsChanged)
  // The page's search bar; none where the page is shown without one.
  Q_PROPERTY(loomhaven::SearchFilterModel* search READ search CONSTANT)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

 public:
  static constexpr std::string_view invalid_page_text = "请输入有效的页码。";

  using Records = std::shared_ptr<const std::vector<ListRecord>>;

  // `data` is `list` as the navigation found it; the harvest no longer writes the records
  // once the list pages can be opened. The page size, the title and the formats offered
  // are the list's. No card is built yet.
  PaginatedContainer(const ResultList& list, Records data, StatusSink& status,
                     std::string placeholder_avatar, PictureSources sources = {},
                     QObject* parent = nullptr);

  QString title() const { return title_; }
  int itemsPerPage() const { return cursor_.per_page(); }
  int totalPages() const { return cursor_.total(); }
  int currentPage() const { return cursor_.current(); }
  QString pageText() const { return page_text_; }
  bool previousEnabled() const { return !shown_ || cursor_.previous_enabled(); }
  bool nextEnabled() const { return !shown_ || cursor_.next_enabled(); }
  bool pageEmpty() const { return page_empty_; }
  UserCardModel* users() const { return users_; }
  MessageCardModel* messages() const { return messages_; }
  ImageActions* imageActions() const { return image_actions_; }
  QStringList exportItems() const;
  const std::vector<ExportFormat>& formats() const { return formats_; }
  bool exporting() const { return exporting_; }
  // The records shown: the whole list, or a search's results.
  const Records& records() const { return data_; }
  SearchFilterModel* search() const { return search_; }
  // Takes the bar over; set before the page is shown.
  void set_search(SearchFilterModel* search);

  // Shows `shown` from page 1: a search's results, in the list's order.
  void show_records(Records shown);
  // The whole list again, from page 1.
  void show_all() { show_records(all_); }

  // The page is attached to the window: the first display of page 1.
  Q_INVOKABLE void didMount() { update_page_info(); }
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

 private:
  void update_page_info();
  void load_page_data();

  Records all_;
  Records data_;
  QString title_;
  CardKind cards_;
  std::vector<ExportFormat> formats_;
  StatusSink& status_;
  std::string placeholder_avatar_;
  PictureSources sources_;
  PageCursor cursor_;
  // Blank, with both buttons enabled, until the first page is shown.
  QString page_text_;
  bool shown_ = false;
  bool page_empty_ = false;
  bool exporting_ = false;
  UserCardModel* users_;
  MessageCardModel* messages_;
  ImageActions* image_actions_;
  SearchFilterModel* search_ = nullptr;
};

}  // namespace loomhaven
