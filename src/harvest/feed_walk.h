// One walk down the feed in pages of 100, each page kept by the page sink (with the walk's
// checkpoint) before the next is asked for. A first walk fetches the pages the probe
// counted; any other walk goes on until the feed ends, an update also until it meets what
// was held when it began, and a resumed walk first steps back from its checkpoint until
// it meets items it holds, so that items that moved meanwhile fall into no hole. A
// logged-out answer ends the walk with LoginExpired, and a page whose items the parser no
// longer recognises with PageFormatChanged, each with its checkpoint where it was.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harvest/feed_parser.h"
#include "harvest/harvest_events.h"
#include "harvest/page_sink.h"
#include "service/service_context.h"

namespace loomhaven {

enum class WalkEnd {
  complete,   // the end of the feed, or for an update what was held before
  open,       // a page was lost: the walk goes on from it at the next harvest
  stopped,    // the service's refusals raised is_stop
  cancelled,  // logout, close, Ctrl-C
};

// The page sink could not keep a page (a full disk, ...): the harvest cannot go on.
class PageNotKept : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A served answer holds item entries and the parser takes no item from them: the service
// has changed its markup, and going on would take a full feed for its end. The walk stops
// with its checkpoint before the page. what() is the text shown to the user.
class PageFormatChanged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FeedWalker {
 public:
  FeedWalker(ServiceContext& ctx, HarvestListener& listener, PageSink& sink)
      : ctx_(ctx), listener_(listener), sink_(sink) {}

  // The first walk: pages 0 to total.pages - 1, a lost page reported and passed over.
  WalkEnd walk_counted(const PlannedWalk& walk, const HarvestTotal& total);
  // Every other walk, with what the archive expects of the feed's size for the progress.
  WalkEnd walk_to_end(const PlannedWalk& walk, const HarvestTotal& expected);

  // Pages lost over every walk of this harvest.
  long long pages_lost() const { return lost_; }

 private:
  enum class Fetch { items, no_items, cancelled };
  struct Page {
    Fetch fetch = Fetch::items;
    std::vector<FeedItem> items;
    // The parser failed after these items: they are kept, and the page is lost.
    std::exception_ptr failure;
    // Where the answer the items came from was kept.
    std::optional<KeptAnswer> answer;
  };

  void begin_walk();
  // The pause, the paced request and the items, read against the moment the answer came;
  // throws for a page that is lost and for one whose entries yield no item.
  Page fetch(long long offset, bool no_items_is_lost);
  // Keeps the items (those before a parser failure too), then throws that failure.
  PageReceipt keep(const PlannedWalk& walk, long long offset, const Page& page);
  void lose(long long offset, const std::string& report);
  // Called from a catch handler: counts and reports the page as lost; false when the
  // failure came from a cancellation. The sink's failures go on up.
  bool page_lost(long long offset);
  void report_progress(const HarvestTotal& total, long long offset, std::size_t items,
                       bool on_status_line);

  ServiceContext& ctx_;
  HarvestListener& listener_;
  PageSink& sink_;
  long long lost_ = 0;
  // Within one walk: where its checkpoint stays once a page was lost, and whether a page
  // was kept in this run, which the next page follows.
  std::optional<long long> held_checkpoint_;
  bool follows_ = false;
};

}  // namespace loomhaven
