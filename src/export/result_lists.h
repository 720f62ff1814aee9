// The five lists a user browses and exports, described once: the navigation's buttons and
// routes, the list pages, the command-line exporter and any later "everything" action read
// this table, so that adding a list touches one place.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "export/export_format.h"
#include "export/export_records.h"
#include "model/session_state.h"

namespace loomhaven {

// What a list's cards show: messages, or people.
enum class CardKind { message, user };

struct ResultList {
  // The navigation's route tag.
  std::string_view key;
  // The button's label, the page's heading and part of every export's file name.
  std::string_view title;
  // Records per page of the list view.
  int page_size = 1;
  CardKind cards = CardKind::message;
  // Reads this list from the state's lists; nothing for a list that is not one of them.
  std::vector<ExportRecord> (*read)(const Lists& lists) = nullptr;
  // The list's length, without making its records.
  std::size_t (*length)(const Lists& lists) = nullptr;

  std::vector<ExportRecord> records(const Lists& lists) const {
    return read ? read(lists) : std::vector<ExportRecord>{};
  }
  std::size_t size(const Lists& lists) const { return length ? length(lists) : 0; }
};

// The five lists, in the order of the navigation.
std::span<const ResultList> result_lists();

// Nothing for a key that names no list.
const ResultList* find_result_list(std::string_view key);

// Every list offers JSON, the workbook and Markdown; the HTML page only a list of messages
// that holds at least one, since a page of cards needs a card.
std::vector<ExportFormat> formats_offered(CardKind cards, std::size_t record_count);

}  // namespace loomhaven
