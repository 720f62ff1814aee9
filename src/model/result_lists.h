// The five lists a user browses and exports, described once: the navigation's buttons and
// routes, the list pages, the exports, the offline site, the counts on the start page and
// in the status all read this table, so that adding a list touches the table and the code
// that fills the list, nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "model/export_format.h"
#include "model/list_record.h"
#include "model/session_state.h"

namespace loomhaven {

// What a list's cards show: messages, or people.
enum class CardKind { message, user };

struct ResultList {
  // The navigation's route tag.
  std::string_view key;
  // The button's label, the page's heading and part of every export's file name.
  std::string_view title;
  // The list's name where lists are counted side by side (the start page, the site).
  std::string_view short_title;
  // The folder of the site's pages of a message list; the site shows people on one page.
  std::string_view site_slug;
  // Records per page of the list view.
  int page_size = 1;
  CardKind cards = CardKind::message;
  // The owner's own history that 那年今日 and the year in review gather (not "其他").
  bool memories = false;
  // The state's list this one is: a list of messages or of people.
  std::vector<MessagePtr> Lists::*messages = nullptr;
  std::vector<UserPtr> Lists::*people = nullptr;

  std::vector<ListRecord> records(const Lists& lists) const;
  std::size_t size(const Lists& lists) const;
  // The list's messages; nothing for a list of people.
  const std::vector<MessagePtr>* messages_in(const Lists& lists) const;
};

inline constexpr std::size_t result_list_count = 5;
inline constexpr std::size_t message_list_count = 4;

// The five lists, in the order of the navigation.
std::span<const ResultList> result_lists();
// Nothing for a key that names no list.
const ResultList* find_result_list(std::string_view key);
// The lists of messages, in the table's order: the site's lists, the months' counts.
std::span<const ResultList* const> message_lists();
// The owner's own posts, whose count per year the charts show.
const ResultList& own_posts();
// A list's place in result_lists(), and a message list's place in message_lists().
std::size_t list_position(const ResultList& list);
std::size_t message_list_position(const ResultList& list);

// Every list offers JSON, the workbook and Markdown; the HTML page only a list of messages
// that holds at least one, since a page of cards needs a card.
std::vector<ExportFormat> formats_offered(CardKind cards, std::size_t record_count);

// The lists' sizes, in the table's order, and every message held once.
struct ListCounts {
  std::array<std::size_t, result_list_count> per_list{};
  std::size_t all_messages = 0;

  std::size_t of(const ResultList& list) const { return per_list[list_position(list)]; }
  bool operator==(const ListCounts&) const = default;
};
ListCounts count_lists(const Lists& lists);

// One month's messages in each message list (in the order of message_lists()), and in all.
struct MonthCounts {
  int year = 0;
  int month = 0;
  std::size_t all_messages = 0;
  std::array<std::size_t, message_list_count> per_list{};

  std::size_t of(const ResultList& list) const { return per_list[message_list_position(list)]; }
  // Summed over the message lists.
  std::size_t total() const;
  bool operator==(const MonthCounts&) const = default;
};
// Oldest month first; messages without a time are left out.
std::vector<MonthCounts> count_months(const Lists& lists);

}  // namespace loomhaven
