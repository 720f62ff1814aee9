// Finds the feed items in one page of feed HTML and turns each into a Message with
// its author and comment block, appended to the session's lists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvest/time_parser.h"
#include "model/endpoints.h"
#include "model/records.h"
#include "model/session_state.h"
#include "model/timing.h"

namespace loomhaven {

// Called after each appended message (the application refreshes its window there).
using MessageAppended = std::function<void(const MessagePtr&)>;

// One feed item as parsed, with the publication time exactly as the feed printed it
// (no-break spaces as blanks): "3分钟前" today and "今天 12:30" tomorrow are the same
// item, and only the printed text says how precise the parsed time is.
struct FeedItem {
  MessagePtr message;
  // Present whenever the item has a time element, also when it lacks a text element and
  // the message therefore keeps no time.
  std::optional<std::string> time_text;
  // What time_text reads as, with its tolerance; absent when it does not read (the
  // message's time is then the moment of parsing, which says nothing about the item).
  std::optional<ParsedTime> time;
};

// Parses the page's items in document order, handing each over as soon as it is made. A
// failure ends the page; the items handed over before it stay with the caller.
void for_each_feed_item(std::string_view html, const Clock& clock, const Endpoints& endpoints,
                        const std::function<void(FeedItem)>& on_item);

std::vector<FeedItem> parse_feed_items(std::string_view html, const Clock& clock = system_clock(),
                                       const Endpoints& endpoints = Endpoints::from_build());

// Appends every item of the page to state.all_messages and every author to
// state.friends, under state.mutex; the callback runs without the lock held.
void parse_feed_page(std::string_view html, SessionState& state,
                     const Clock& clock = system_clock(),
                     const Endpoints& endpoints = Endpoints::from_build(),
                     const MessageAppended& on_appended = {});

}  // namespace loomhaven
