// One result list shown as pages of cards: the cards of the page shown, people or messages,
// over the list's records. A search shows its results in the same pages (the pages, and
// what the exports write, are then the results'), and clearing it the whole list again.
// Lives on the UI thread; the exports and the searches it offers are run by the
// application.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "model/result_lists.h"
#include "views/list_page_model.h"
#include "views/message_card_model.h"
#include "views/picture_sources.h"
#include "views/user_card_model.h"

namespace loomhaven {

// The base is named with its namespace: the QML type registry matches the names as written.
class PaginatedContainer : public loomhaven::ListPageModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("List pages are made by the application")
  Q_PROPERTY(loomhaven::UserCardModel* users READ users CONSTANT)
  Q_PROPERTY(loomhaven::MessageCardModel* messages READ messages CONSTANT)

 public:
  using Records = std::shared_ptr<const std::vector<ListRecord>>;

  // `data` is `list` as the navigation found it; the harvest no longer writes the records
  // once the list pages can be opened. The page size, the title and the formats offered
  // are the list's. No card is built yet.
  PaginatedContainer(const ResultList& list, Records data, StatusSink& status,
                     std::string placeholder_avatar, PictureSources sources = {},
                     QObject* parent = nullptr);

  UserCardModel* users() const { return users_; }
  MessageCardModel* messages() const { return messages_; }
  // The records shown: the whole list, or a search's results.
  const Records& records() const { return data_; }

  // Shows `shown` from page 1: a search's results, in the list's order.
  void show_records(Records shown);
  // The whole list again, from page 1.
  void show_all() { show_records(all_); }

 private:
  void show_page() override;

  Records all_;
  Records data_;
  std::string placeholder_avatar_;
  PictureSources sources_;
  UserCardModel* users_;
  MessageCardModel* messages_;
};

}  // namespace loomhaven
