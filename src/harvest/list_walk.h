// A walk down one of the owner's lists beside the feed (the post list, the guestbook), one
// page at a time through the paced request, each page kept by the source sink with the
// walk's checkpoint before the next is asked for; then the posts whose list entry was cut
// short or carried fewer comments than they have, each asked for whole. The service's count
// says where the list ends: an answer without rows before it is the service being busy (a
// refusal, waited out as long as the patience lasts), never the end. An update stops at the
// first page that holds a row it had.
#pragma once

#include <optional>
#include <string>

#include "harvest/harvest_events.h"
#include "harvest/source_sink.h"
#include "service/service_context.h"

namespace loomhaven {

enum class ListWalkEnd {
  complete,   // the list's end, or for an update what was held before
  short_of,   // the list's end came before the service's count
  stopped,    // the service's refusals raised is_stop; the walk goes on next time
  denied,     // the service does not open the list to the caller (reported)
  failed,     // an answer that is no page of the list (reported); the walk stays open
  cancelled,  // logout, close, Ctrl-C
};

// One list, walked whole or updated as the sink decides. LoginExpired passes through, the
// checkpoint kept; so do the sink's failures.
ListWalkEnd walk_list(ServiceContext& ctx, HarvestListener& listener, SourceSink& sink,
                      const sources::ListSource& source, bool full);

// Every post the sink says is wanting, asked for whole (its text and its comments, page by
// page). Ends early with the same ends as a walk.
ListWalkEnd fetch_post_details(ServiceContext& ctx, HarvestListener& listener, SourceSink& sink);

// How complete a list is, in words, in pieces so that a page can set the shortfall apart:
// what is held against the service's count, then "，缺 {n} 条" (empty when nothing is
// missing), then what the service no longer lists (empty when nothing).
struct FiguresWords {
  std::string counted;
  std::string shortfall;
  std::string rest;

  std::string text() const { return counted + shortfall + rest; }
};

// "全部说说：已备份 {held} 条，服务端共 {total} 条" with "，缺 {n} 条" when short and
// "，另有 {k} 条已在服务端删除" when some went upstream; "全部说说：已备份 {held} 条" before the
// service's count is known.
FiguresWords source_figures_words(std::string_view title, const SourceFigures& figures);
std::string source_figures_text(std::string_view title, const SourceFigures& figures);

// "全部说说的图片：已备份 {held} 张，服务端共 {counted} 张，缺 {n} 张" for a list whose
// service counts more pictures than it sent; nothing otherwise.
std::optional<FiguresWords> source_pictures_words(std::string_view title,
                                                  const SourceFigures& figures);
std::optional<std::string> source_pictures_text(std::string_view title,
                                                const SourceFigures& figures);

}  // namespace loomhaven
