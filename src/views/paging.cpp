/*
 * Stateless helpers that count pages, cut a page's range and parse a typed number. Degenerate
 * input gives zero pages, an empty range or no value, so callers need no checks of their own
 * first.
 */
#include "views/paging.h"

#include <algorithm>
#include <limits>

namespace loomhaven::paging {

namespace {

// The digit's value, or nothing for a character that is no digit of either width.
std::optional<int> digit_value(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'\uFF10' && u <= u'\uFF19') return u - u'\uFF10';
  return std::nullopt;
}

}  // namespace

int total_pages(std::size_t records, int per_page) {
  if (records == 0 || per_page < 1) return 0;
  // 11 records at 5 per page give 10 / 5 + 1 = 3, and 10 records give 9 / 5 + 1 = 2. Zero records
  // returned earlier, because the unsigned subtraction would wrap around.
  const std::size_t pages = (records - 1) / static_cast<std::size_t>(per_page) + 1;
  return static_cast<int>(std::min<std::size_t>(pages, std::numeric_limits<int>::max()));
}

Slice page_slice(int page, int per_page, std::size_t records) {
  if (page < 1 || per_page < 1) return {};
  const auto size = static_cast<std::size_t>(per_page);
  const std::size_t begin = static_cast<std::size_t>(page - 1) * size;
  if (begin >= records) return {begin, begin};
  // Page 2 at 10 per page over 25 records begins at 10 and ends at min(20, 25, 16) = 16.
  const std::size_t end = std::min({begin + size, records, begin + max_cards});
  return {begin, end};
}

std::optional<long long> read_page_number(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype at = 0;
  bool negative = false;
  if (!trimmed.isEmpty()) {
    const char16_t first = trimmed.front().unicode();
    if (first == u'+' || first == u'\uFF0B') {
      at = 1;
    } else if (first == u'-' || first == u'\uFF0D') {
      negative = true;
      at = 1;
    }
  }
  // Empty text and a lone sign both stop here, with no digit left to read.
  if (at == trimmed.size()) return std::nullopt;
  // Eighteen digits stay inside a long long; anything longer is no page anyway.
  if (trimmed.size() - at > 18) return std::nullopt;
  long long value = 0;
  for (; at < trimmed.size(); ++at) {
    const std::optional<int> digit = digit_value(trimmed[at]);
    if (!digit) return std::nullopt;
    value = value * 10 + *digit;
  }
  // "-3" is a readable number and comes back as -3; refusing it is left to the caller's range
  // check.
  return negative ? -value : value;
}

}  // namespace loomhaven::paging
