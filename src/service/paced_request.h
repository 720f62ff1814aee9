// The paced feed request (a 2-second wait before each of up to five attempts) and the
// probe that finds how deep the feed goes by a binary search over offsets.
#pragma once

#include <optional>

#include "service/feed_request.h"

namespace loomhaven {

// The first response with status 200 that declares "utf-8"; nothing after five refusals
// or once the login is cancelled. Before the fifth attempt it reports the refusals and
// raises the state's is_stop. LoginMissing passes through.
std::optional<HttpResponse> get_message(ServiceContext& ctx, long long start, long long count);

// The largest offset whose answer still held "img" (-1 for an empty feed, at most
// 10000000); 0 when is_stop was found raised; the failed step's midpoint after a failure
// or a cancellation.
long long get_message_count(ServiceContext& ctx);

}  // namespace loomhaven
