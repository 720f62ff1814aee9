// One of the owner's lists ("全部说说", "留言板") shown as pages of cards, as the feed's lists
// are: the page text, "<" ">" and the jump, the export menu, and the search bar whose
// results are paged the same way. The list is held as the archive's row numbers only; a
// page's records are read and made into cards off the UI thread by the application, and
// only the newest page asked for is shown. Lives on the UI thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/export_format.h"
#include "model/status.h"
#include "sources/source_page.h"
#include "views/image_actions.h"
#include "views/owner_card_models.h"
#include "views/page_cursor.h"
#include "views/search_filter_model.h"

namespace loomhaven {

class OwnerListPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("List pages are made by the application")
  Q_PROPERTY(QString title READ title CONSTANT)
  // Which cards the page shows: the posts' or the guestbook's.
  Q_PROPERTY(bool posts READ posts CONSTANT)
  Q_PROPERTY(int itemsPerPage READ itemsPerPage CONSTANT)
  Q_PROPERTY(int totalPages READ totalPages NOTIFY recordsChanged)
  Q_PROPERTY(int currentPage READ currentPage NOTIFY pageChanged)
  Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
  Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY pageChanged)
  Q_PROPERTY(bool pageEmpty READ pageEmpty NOTIFY pageChanged)
  // A page's cards are being read.
  Q_PROPERTY(bool loading READ loading NOTIFY pageChanged)
  Q_PROPERTY(loomhaven::PostCardModel* postCards READ postCards CONSTANT)
  Q_PROPERTY(loomhaven::GuestbookCardModel* messageCards READ messageCards CONSTANT)
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)
  Q_PROPERTY(QStringList exportItems READ exportItems NOTIFY recordsChanged)
  Q_PROPERTY(loomhaven::SearchFilterModel* search READ search CONSTANT)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

 public:
  using Rows = std::shared_ptr<const std::vector<std::int64_t>>;

  // Cards per page: a post's card is tall with its pictures and thread.
  static int page_size(sources::SourceKey source);

  // `rows`: the archive's rows of the whole list, newest first. No card is read yet.
  OwnerListPageModel(sources::SourceKey source, Rows rows, StatusSink& status,
                     QObject* parent = nullptr);

  QString title() const { return title_; }
  bool posts() const { return source_ == sources::SourceKey::posts; }
  sources::SourceKey source() const { return source_; }
  int itemsPerPage() const { return cursor_.per_page(); }
  int totalPages() const { return cursor_.total(); }
  int currentPage() const { return cursor_.current(); }
  QString pageText() const { return page_text_; }
  bool previousEnabled() const { return !shown_ || cursor_.previous_enabled(); }
  bool nextEnabled() const { return !shown_ || cursor_.next_enabled(); }
  bool pageEmpty() const { return page_empty_; }
  bool loading() const { return loading_; }
  PostCardModel* postCards() const { return post_cards_; }
  GuestbookCardModel* messageCards() const { return message_cards_; }
  ImageActions* imageActions() const { return image_actions_; }
  QStringList exportItems() const;
  SearchFilterModel* search() const { return search_; }
  bool exporting() const { return exporting_; }
  // The rows shown: the whole list, or a search's results; what an export writes.
  const Rows& rows() const { return shown_rows_; }

  // Takes the bar over; set before the page is shown.
  void set_search(SearchFilterModel* search);
  // A search's results from page 1; show_all() the whole list again.
  void show_rows(Rows rows);
  void show_all() { show_rows(all_rows_); }

  Q_INVOKABLE void didMount() { read_page(); }
  Q_INVOKABLE void nextPage();
  Q_INVOKABLE void previousPage();
  // Refuses anything but a page number from 1 to totalPages with "请输入有效的页码。".
  Q_INVOKABLE void jumpToPage(const QString& text);
  Q_INVOKABLE void exportAt(int index);

  // Reads the cards of these rows off the UI thread and answers through show_posts or
  // show_messages with the same ticket. Set by the application.
  std::function<void(std::vector<std::int64_t> rows, std::uint64_t ticket)> on_read_page;
  // False, and nothing changes, for the answer to a page asked for before the last one.
  bool show_posts(std::uint64_t ticket, std::vector<PostCardRow> cards);
  bool show_messages(std::uint64_t ticket, std::vector<GuestbookCardRow> cards);

  std::function<void(ExportFormat)> on_export;
  void export_finished();

 signals:
  void pageChanged();
  void recordsChanged();
  void exportingChanged();

 private:
  // Asks for the cards of the current page; the page text follows at once.
  void read_page();
  bool take_answer(std::uint64_t ticket, bool empty);

  sources::SourceKey source_;
  QString title_;
  Rows all_rows_;
  Rows shown_rows_;
  StatusSink& status_;
  PageCursor cursor_;
  std::vector<ExportFormat> formats_;
  QString page_text_;
  bool shown_ = false;
  bool page_empty_ = false;
  bool loading_ = false;
  bool exporting_ = false;
  std::uint64_t ticket_ = 0;
  PostCardModel* post_cards_;
  GuestbookCardModel* message_cards_;
  ImageActions* image_actions_;
  SearchFilterModel* search_ = nullptr;
};

}  // namespace loomhaven
