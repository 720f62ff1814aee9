/*
 * Keeps the current page between 1 and the total, refusing any move that would leave that range.
 */
#include "views/page_cursor.h"

#include <algorithm>

namespace loomhaven {

void PageCursor::reset(std::size_t records, int per_page) {
  records_ = records;
  // At least 1, since the page count divides by it.
  per_page_ = std::max(per_page, 1);
  current_ = 1;
  total_ = paging::total_pages(records_, per_page_);
}

bool PageCursor::next() {
  if (current_ >= total_) return false;
  ++current_;
  return true;
}

bool PageCursor::previous() {
  if (current_ <= 1) return false;
  --current_;
  return true;
}

bool PageCursor::jump(const QString& text) {
  const std::optional<long long> page = paging::read_page_number(text);
  // An empty list has a total of 0, so every jump is refused there. The upper bound also makes the
  // narrowing to int lossless.
  if (!page || *page < 1 || *page > total_) return false;
  current_ = static_cast<int>(*page);
  return true;
}

QString PageCursor::text() const {
  return QStringLiteral("Page %1 of %2").arg(current_).arg(total_);
}

}  // namespace loomhaven
