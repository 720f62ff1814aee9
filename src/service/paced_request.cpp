#include "service/paced_request.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "model/utf8.h"

namespace loomhaven {

namespace {

constexpr int attempts = 5;
constexpr std::chrono::milliseconds pause_before_attempt{2000};
constexpr std::chrono::milliseconds pause_after_probe_step{1000};
constexpr long long probe_ceiling = 10000000;
constexpr long long probe_items = 10;

bool accepted(const HttpResponse& r) {
  if (r.status != 200) return false;
  std::string charset = r.charset;
  for (char& c : charset) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // No declared charset counts as a refusal, like any other one.
  return charset == "utf-8";
}

// Rounds toward minus infinity: (0 + -1) / 2 must give -1 for an empty feed.
long long halve_down(long long x) { return x >= 0 ? x / 2 : -((-x + 1) / 2); }

}  // namespace

std::optional<HttpResponse> get_message(ServiceContext& ctx, long long start, long long count) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (ctx.cancel.cancelled()) return std::nullopt;
    if (attempt == attempts) {
      ctx.status.log("请求频繁，换个时间再试吧", status::error);
      ctx.state.is_stop.store(true);
    }
    if (!ctx.sleeper.sleep_for(pause_before_attempt, ctx.cancel)) return std::nullopt;
    auto answer = get_message_unsafe(ctx, start, count);
    if (answer && accepted(*answer)) return answer;
  }
  return std::nullopt;
}

long long get_message_count(ServiceContext& ctx) {
  long long lower = 0;
  long long upper = probe_ceiling;
  long long mid = probe_ceiling / 2;
  while (lower <= upper) {
    if (ctx.cancel.cancelled()) return mid;
    if (ctx.state.is_stop.load()) return 0;
    try {
      const auto answer = get_message(ctx, mid, probe_items);
      if (!ctx.sleeper.sleep_for(pause_after_probe_step, ctx.cancel)) return mid;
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
    } catch (const std::exception& e) {
      if (ctx.cancel.cancelled()) return mid;
      if (ctx.debug) ctx.status.log(e.what(), status::error);
      return mid;
    }
  }
  return mid;
}

}  // namespace loomhaven
