// The arithmetic of a paged list (how many pages, which records a page shows) and the
// reading of a page number typed by the user.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace loomhaven::paging {

// A page never shows more than three rows of two cards, whatever its size.
inline constexpr std::size_t max_cards = 6;

// (records - 1) / per_page rounded toward minus infinity, plus 1: an empty list has no
// page at all, which a truncating division would miss.
int total_pages(std::size_t records, int per_page);

// Positions [begin, end) of `page` (counted from 1) that are shown: the page's slice, cut
// at the end of the list and after the first six records.
struct Slice {
  std::size_t begin = 0;
  std::size_t end = 0;
};
Slice page_slice(int page, int per_page, std::size_t records);

// A whole number with an optional sign and white space around it. Full-width digits and
// signs count as their ASCII forms, since an input method in full-width mode types them.
// Nothing for anything else, and for a number too long to be any page.
std::optional<long long> read_page_number(const QString& text);

}  // namespace loomhaven::paging
