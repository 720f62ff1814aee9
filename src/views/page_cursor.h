// Where a paged list stands: the page shown of how many, the page text, the states of "<"
// and ">", and the moves the paging controls make, a jump refused when its text is no page
// of the list. The card lists of the feed and the owner's lists page through one of these.
#pragma once

#include <QString>
#include <cstddef>

#include "views/paging.h"

namespace loomhaven {

class PageCursor {
 public:
  PageCursor(std::size_t records, int per_page) { reset(records, per_page); }

  // Page 1 of a list of `records`.
  void reset(std::size_t records, int per_page);

  // Each is false, and nothing moves, at the ends.
  bool next();
  bool previous();
  // False for a text that is no page from 1 to total(): nothing moves then.
  bool jump(const QString& text);

  int current() const { return current_; }
  int total() const { return total_; }
  int per_page() const { return per_page_; }
  // The positions the page shows.
  paging::Slice slice() const { return paging::page_slice(current_, per_page_, records_); }
  // "Page 2 of 7".
  QString text() const;
  // Equalities: on an empty list (page 1 of 0) ">" stays enabled, and pressing it does
  // nothing.
  bool previous_enabled() const { return current_ != 1; }
  bool next_enabled() const { return current_ != total_; }

 private:
  std::size_t records_ = 0;
  int per_page_ = 1;
  int current_ = 1;
  int total_ = 0;
};

}  // namespace loomhaven
