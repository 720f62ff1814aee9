// The paced request (a 2-second wait before each of up to five attempts, a busy service
// waited out as long as the patience lasts), for the feed and for every other list of the
// service, and the probe that finds how deep the feed goes by a binary search over offsets.
#pragma once

#include <functional>
#include <optional>

#include "service/feed_answer.h"
#include "service/feed_request.h"
#include "service/paced_wait.h"

namespace loomhaven {

// What the paced request makes of an answer.
enum class AnswerVerdict {
  accepted,    // taken: returned at once
  refused,     // the service is busy: tried again
  logged_out,  // the login is no longer accepted: LoginExpired, since retrying cannot help
};

// One attempt's request (nothing when it failed, silently) and what its answer is worth.
using SendAttempt = std::function<std::optional<ServiceAnswer>()>;
using JudgeAnswer = std::function<AnswerVerdict(const ServiceAnswer&)>;

// The paced request as the feed's is, for any request: the first accepted answer; nothing
// once the login is cancelled, or when the service still refuses after the context's
// patience (with is_stop raised). Every answer goes to the context's answer log first.
std::optional<ServiceAnswer> paced_request(ServiceContext& ctx, const SendAttempt& send,
                                           const JudgeAnswer& judge, WaitListener* waits);

// Status 200 with "utf-8" declared (any case).
bool is_utf8_ok(const HttpResponse& response);

// The first response with status 200 that declares "utf-8"; nothing once the login is
// cancelled, or when the service still refuses after the context's patience. Attempts come
// in rounds of five, each after a pause (2 seconds, more after recent refusals). After a
// refused round it waits, reports "服务繁忙，将于 HH:MM 继续（第 n 次等待）" and tries another
// round, as long as the patience lasts; before the fifth attempt of the last round it
// reports "请求频繁，换个时间再试吧" and raises the state's is_stop. LoginMissing passes
// through; an accepted answer that is the logged-out one throws LoginExpired, since it
// holds no page and retrying cannot bring one. Each wait is told to `waits` before it
// begins. Every answer it sees, refused ones too, goes to the context's answer log first
// (AnswerNotKept passes through); the one returned says where it was kept.
std::optional<FeedAnswer> request_feed_page(ServiceContext& ctx, long long start, long long count,
                                            WaitListener* waits = nullptr);
// The same under the name the harvest's steps have always used for one page of the feed.
inline std::optional<FeedAnswer> get_message(ServiceContext& ctx, long long start, long long count,
                                             WaitListener* waits = nullptr) {
  return request_feed_page(ctx, start, count, waits);
}

// The largest offset whose answer still held "img" (-1 for an empty feed, at most
// ctx.deepest_offset); 0 when is_stop was found raised; the failed step's midpoint after a failure
// or a cancellation. LoginExpired passes through: the answers after it say nothing of the
// feed's size; so does AnswerNotKept.
long long get_message_count(ServiceContext& ctx, WaitListener* waits = nullptr);

}  // namespace loomhaven
