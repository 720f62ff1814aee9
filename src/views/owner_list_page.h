// One of the owner's lists ("全部说说", "留言板") shown as pages of cards, as the feed's lists
// are. The list is held as the archive's row numbers only; a page's records are read and
// made into cards off the UI thread by the application, and only the newest page asked for
// is shown. A search's results are paged the same way. Lives on the UI thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sources/source_page.h"
#include "views/list_page_model.h"
#include "views/owner_card_models.h"

namespace loomhaven {

// The base is named with its namespace: the QML type registry matches the names as written.
class OwnerListPageModel : public loomhaven::ListPageModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("List pages are made by the application")
  // Which cards the page shows: the posts' or the guestbook's.
  Q_PROPERTY(bool posts READ posts CONSTANT)
  // A page's cards are being read.
  Q_PROPERTY(bool loading READ loading NOTIFY pageChanged)
  Q_PROPERTY(loomhaven::PostCardModel* postCards READ postCards CONSTANT)
  Q_PROPERTY(loomhaven::GuestbookCardModel* messageCards READ messageCards CONSTANT)

 public:
  using Rows = std::shared_ptr<const std::vector<std::int64_t>>;

  // Cards per page: a post's card is tall with its pictures and thread.
  static int page_size(sources::SourceKey source);

  // `rows`: the archive's rows of the whole list, newest first. No card is read yet.
  OwnerListPageModel(sources::SourceKey source, Rows rows, StatusSink& status,
                     QObject* parent = nullptr);

  bool posts() const { return source_ == sources::SourceKey::posts; }
  sources::SourceKey source() const { return source_; }
  bool loading() const { return loading_; }
  PostCardModel* postCards() const { return post_cards_; }
  GuestbookCardModel* messageCards() const { return message_cards_; }
  // The rows shown: the whole list, or a search's results; what an export writes.
  const Rows& rows() const { return shown_rows_; }

  // A search's results from page 1; show_all() the whole list again.
  void show_rows(Rows rows);
  void show_all() { show_rows(all_rows_); }

  // Reads the cards of these rows off the UI thread and answers through show_posts or
  // show_messages with the same ticket. Set by the application.
  std::function<void(std::vector<std::int64_t> rows, std::uint64_t ticket)> on_read_page;
  // False, and nothing changes, for the answer to a page asked for before the last one.
  bool show_posts(std::uint64_t ticket, std::vector<PostCardRow> cards);
  bool show_messages(std::uint64_t ticket, std::vector<GuestbookCardRow> cards);

 private:
  // Asks for the cards of the current page; the page text follows at once.
  void show_page() override;
  bool take_answer(std::uint64_t ticket, bool empty);

  sources::SourceKey source_;
  Rows all_rows_;
  Rows shown_rows_;
  bool loading_ = false;
  std::uint64_t ticket_ = 0;
  PostCardModel* post_cards_;
  GuestbookCardModel* message_cards_;
};

}  // namespace loomhaven
