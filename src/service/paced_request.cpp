/*
 * Repeats a service request until its judge takes the answer, and finds the feed's depth with such
 * requests. paced_request runs rounds of one_round and waits between them until the patience is
 * used up; request_feed_page supplies the feed's send and judge steps, and get_message_count
 * bisects offsets through it. They share the context's pacing, cancellation and is_stop flag.
 */
#include "service/paced_request.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "model/utf8.h"

namespace loomhaven {

namespace {

constexpr int attempts = 5;
constexpr std::chrono::milliseconds pause_before_attempt = Pacing::normal_pause;
constexpr std::chrono::milliseconds pause_after_probe_step{1000};
constexpr long long probe_items = 10;

// Rounds toward minus infinity: (0 + -1) / 2 must give -1 for an empty feed.
long long halve_down(long long x) { return x >= 0 ? x / 2 : -((-x + 1) / 2); }

// Five attempts; the stop flag goes up before the fifth of the last round, whatever that
// attempt brings.
std::optional<ServiceAnswer> one_round(ServiceContext& ctx, const SendAttempt& send,
                                       const JudgeAnswer& judge, bool last_round,
                                       WaitListener* waits) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (ctx.cancel.cancelled()) return std::nullopt;
    // The flag stays up even if this fifth attempt is accepted; get_message_count then returns 0
    // if it has another step to make.
    if (attempt == attempts && last_round) {
      ctx.status.log("请求频繁，换个时间再试吧", status::error);
      ctx.state.is_stop.store(true);
    }
    // Only the first attempt uses the pause that grows with refusals; attempts two to five wait
    // the normal 2 seconds.
    const auto pause = attempt == 1 ? ctx.pacing.pause() : pause_before_attempt;
    if (!paced_wait(ctx, waits, WaitReason::before_attempt, pause, attempt)) return std::nullopt;
    auto answer = send();
    if (answer && ctx.answers != nullptr) {
      answer->kept = ctx.answers->keep(
          SeenAnswer{answer->address, &*answer, answer->fetched_unix, answer->fetched_local});
    }
    // A failed request counts as a refusal: it is reported to the pacing and uses up an attempt.
    const AnswerVerdict verdict = answer ? judge(*answer) : AnswerVerdict::refused;
    if (verdict != AnswerVerdict::refused) {
      // A logged-out answer counts as accepted here too: the service did respond, so the pacing is
      // told before the throw.
      ctx.pacing.accepted();
      if (verdict == AnswerVerdict::logged_out) throw LoginExpired("登录已过期");
      return answer;
    }
    ctx.pacing.refused();
  }
  return std::nullopt;
}

}  // namespace

bool is_utf8_ok(const HttpResponse& r) {
  if (r.status != 200) return false;
  std::string charset = r.charset;
  for (char& c : charset) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // No declared charset counts as a refusal, like any other one.
  return charset == "utf-8";
}

std::optional<ServiceAnswer> paced_request(ServiceContext& ctx, const SendAttempt& send,
                                           const JudgeAnswer& judge, WaitListener* waits) {
  using std::chrono::milliseconds;
  const milliseconds patience = ctx.patience;
  milliseconds waited{0};
  for (int busy_waits = 0;; ++busy_waits) {
    const bool last_round = waited >= patience;
    auto answer = one_round(ctx, send, judge, last_round, waits);
    if (answer || last_round || ctx.cancel.cancelled()) return answer;
    // Clipped to the patience left, so waited ends exactly at patience and one last round follows.
    // With 60 minutes and no jitter the waits are 1, 2, 4, 8, 16, 16 and 13 minutes.
    const milliseconds wait = std::min(ctx.pacing.busy_wait(busy_waits + 1), patience - waited);
    const auto resume_at = ctx.clock.now_local().plus_seconds(
        std::chrono::duration_cast<std::chrono::seconds>(wait).count());
    ctx.status.log(busy_wait_text(resume_at, busy_waits + 1), status::info);
    if (!paced_wait(ctx, waits, WaitReason::busy_service, wait, busy_waits + 1)) {
      return std::nullopt;
    }
    waited += wait;
  }
}

std::optional<FeedAnswer> request_feed_page(ServiceContext& ctx, long long start, long long count,
                                            WaitListener* waits) {
  return paced_request(
      ctx, [&ctx, start, count] { return get_message_unsafe(ctx, start, count); },
      [](const ServiceAnswer& answer) {
        if (!is_utf8_ok(answer)) return AnswerVerdict::refused;
        return is_logged_out_answer(answer.body) ? AnswerVerdict::logged_out
                                                 : AnswerVerdict::accepted;
      },
      waits);
}

long long get_message_count(ServiceContext& ctx, WaitListener* waits) {
  long long lower = 0;
  long long upper = ctx.deepest_offset;
  long long mid = ctx.deepest_offset / 2;
  // Probed offsets below lower held "img", those above upper did not. With deepest_offset 10 and
  // images up to offset 6, mid goes 5, 8, 6, 7, 6, and the loop ends with lower 7 and upper 6.
  while (lower <= upper) {
    if (ctx.cancel.cancelled()) return mid;
    if (ctx.state.is_stop.load()) return 0;
    try {
      const auto answer = request_feed_page(ctx, mid, probe_items, waits);
      if (!paced_wait(ctx, waits, WaitReason::after_probe_step, pause_after_probe_step)) return mid;
      // Caught by the last handler below, so a step without a response ends the search with its
      // mid.
      if (!answer) throw std::runtime_error("获取消息列表数量失败：没有可用的响应");
      const std::string text = utf8::sanitize(answer->body);
      if (text.find("img") != std::string::npos) {
        lower = mid + 1;
      } else {
        ctx.status.log(text, status::info);
        upper = mid - 1;
      }
      mid = halve_down(lower + upper);
      ctx.status.log("获取消息列表数量中... 当前 - Total: " + std::to_string(mid), status::info);
    } catch (const LoginExpired&) {
      // LoginExpired is a std::runtime_error, so without this handler the last one would swallow
      // it and return mid as a size.
      throw;
    } catch (const AnswerNotKept&) {
      // Going on would take answers that cannot be kept.
      throw;
    } catch (const std::exception& e) {
      if (ctx.cancel.cancelled()) return mid;
      if (ctx.debug) ctx.status.log(e.what(), status::error);
      return mid;
    }
  }
  return mid;
}

}  // namespace loomhaven
