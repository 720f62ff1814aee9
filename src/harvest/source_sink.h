// Where a harvest keeps the owner's lists beside the feed (the post list, the guestbook),
// and what it learns back: each list's walk with its checkpoint, the rows a page added, the
// posts whose text or comments are still to be fetched whole. The archive implements it;
// the walk stays testable without a database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/answer_log.h"
#include "sources/source_figures.h"
#include "sources/source_page.h"

namespace loomhaven {

// One walk down one of the owner's lists.
struct SourceWalk {
  std::int64_t id = 0;
  sources::SourceKey source = sources::SourceKey::posts;
  // From the top until what was held: the list was walked whole once.
  bool update = false;
  // Where the walk (re)starts: 0, or a little before an earlier run's checkpoint.
  std::int64_t position = 0;
  bool resumed = false;
  // The service's count as the walk last learnt it.
  std::optional<std::int64_t> service_total;
};

struct ListReceipt {
  std::int64_t new_rows = 0;
  std::int64_t known_rows = 0;
};

// A post whose list entry was cut short or carried fewer comments than it has.
struct PostWantingDetail {
  std::string tid;
  std::int64_t comment_count = 0;
};

// How complete one list is against the service's own count.
using sources::SourceFigures;

class SourceSink {
 public:
  virtual ~SourceSink() = default;
  // The walk this harvest makes of `source`: a new whole walk (`full`, or nothing walked
  // whole yet and nothing open), the open one resumed, or an update from the top.
  virtual SourceWalk begin_walk(sources::SourceKey source, bool full) = 0;
  // Keeps a page's rows and the walk's checkpoint (`next_position`) together, or neither.
  virtual ListReceipt put_page(const SourceWalk& walk, std::int64_t next_position,
                               const sources::SourcePage& page,
                               const std::optional<KeptAnswer>& answer) = 0;
  // A walk that reached the list's end (complete) or stopped short (stays open).
  virtual void end_walk(const SourceWalk& walk, bool complete) = 0;
  virtual std::vector<PostWantingDetail> posts_wanting_detail() = 0;
  // The post's whole text and every comment its detail pages gave.
  virtual void put_post_detail(const std::string& tid, const std::string& whole_content,
                               const std::vector<sources::PostComment>& comments) = 0;
  virtual SourceFigures figures(sources::SourceKey source) = 0;
};

}  // namespace loomhaven
