#include "harvest/harvest_driver.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/post_processing.h"
#include "model/utf8.h"
#include "service/paced_request.h"
#include "service/paced_wait.h"

namespace loomhaven {

namespace {

constexpr long long page_size = 100;
constexpr std::chrono::milliseconds pause_before_page{1000};

// count / 100 rounded to the nearest whole number, halves to the even one.
long long rounded_page_total(long long count) {
  long long quotient = count / page_size;
  long long remainder = count % page_size;
  if (remainder < 0) {
    remainder += page_size;
    --quotient;
  }
  if (remainder > page_size / 2 || (remainder == page_size / 2 && quotient % 2 != 0)) {
    ++quotient;
  }
  return quotient;
}

std::string progress_report(double fraction, long long page, long long total) {
  std::array<char, 32> percent{};
  std::snprintf(percent.data(), percent.size(), "%.1f", fraction * 100.0);
  return "当前进度：" + std::string{percent.data()} + "%  第 " + std::to_string(page) + " 页/共 " +
         std::to_string(total) + " 页";
}

// Why a page brought nothing; a page thrown away is reported, never silently dropped.
class PageLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PageOutcome { parsed, nothing_there, cancelled };

// One page: its request, its text, its items and its progress. Throws for a page that is
// lost.
PageOutcome harvest_page(ServiceContext& ctx, HarvestListener& listener, long long index,
                         const HarvestTotal& total) {
  const long long offset = index * page_size;
  const auto answer = get_message(ctx, offset, page_size, &listener);
  if (ctx.cancel.cancelled()) return PageOutcome::cancelled;
  if (!answer) throw std::runtime_error("第 " + std::to_string(index) + " 页请求失败");
  const std::string text = utf8::sanitize(answer->body);
  if (text.empty()) throw PageLost("第 " + std::to_string(index) + " 页获取失败：内容为空");

  const std::string html = process_old_html(text);
  if (ctx.debug) ctx.status.log(html, status::debug);
  if (html.find("li") == std::string::npos) {
    // Past the probed end an empty page is expected; inside it, items went missing.
    if (offset <= total.count) {
      throw PageLost("第 " + std::to_string(index) + " 页获取失败：没有找到消息");
    }
    return PageOutcome::nothing_there;
  }
  std::size_t items = 0;
  parse_feed_page(html, ctx.state, ctx.clock, ctx.endpoints,
                  [&items](const MessagePtr&) { ++items; });

  // Below 100 items the only page is also the last one.
  const long long divisor = total.count / page_size;
  const double fraction =
      divisor > 0 ? static_cast<double>(index) / static_cast<double>(divisor) : 1.0;
  listener.page_done(HarvestPage{index, total.pages, items, fraction});
  ctx.status.log(progress_report(fraction, index, rounded_page_total(total.count)), status::info);
  return PageOutcome::parsed;
}

HarvestEnd ended(HarvestOutcome outcome, long long pages_lost = 0, std::string error = {}) {
  return HarvestEnd{outcome, pages_lost, std::move(error)};
}

// The status line's last word on a harvest that ran to its end.
void report_end(ServiceContext& ctx, const HarvestEnd& end) {
  switch (end.outcome) {
    case HarvestOutcome::stopped:
      ctx.status.log("获取失败，换个时间再来吧", status::error);
      return;
    case HarvestOutcome::pages_lost:
      ctx.status.log("获取完成，但有 " + std::to_string(end.pages_lost) + " 页获取失败",
                     status::error);
      return;
    case HarvestOutcome::complete:
      ctx.status.log("获取成功！", status::success);
      return;
    case HarvestOutcome::cancelled:
    case HarvestOutcome::failed:
      return;
  }
}

HarvestEnd run_harvest(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage) {
  const HarvestEnd cancelled = ended(HarvestOutcome::cancelled);
  try {
    if (ctx.cancel.cancelled()) return cancelled;
    listener.counting();
    const long long count = get_message_count(ctx, &listener);
    if (ctx.cancel.cancelled()) return cancelled;

    const UserPtr user = ctx.state.login_user();
    if (!user) throw std::runtime_error("没有登录用户");
    storage.set_number(user->uin + "_message_count", count);
    const HarvestTotal total{count, count / page_size + 1};
    listener.total_known(total);

    long long lost = 0;
    for (long long i = 0; i < total.pages; ++i) {
      if (ctx.cancel.cancelled()) return cancelled;
      if (ctx.state.is_stop.load()) break;
      if (!paced_wait(ctx, &listener, WaitReason::before_page, pause_before_page)) {
        return cancelled;
      }
      try {
        if (harvest_page(ctx, listener, i, total) == PageOutcome::cancelled) return cancelled;
      } catch (const PageLost& e) {
        ++lost;
        ctx.status.log(e.what(), status::error);
      } catch (const std::exception& e) {
        if (ctx.cancel.cancelled()) return cancelled;
        ++lost;
        ctx.status.log(std::string{"处理消息时发生错误: "} + e.what(), status::error);
      }
    }
    if (ctx.cancel.cancelled()) return cancelled;

    const HarvestEnd end = ctx.state.is_stop.load() ? ended(HarvestOutcome::stopped)
                           : lost > 0               ? ended(HarvestOutcome::pages_lost, lost)
                                                    : ended(HarvestOutcome::complete);
    report_end(ctx, end);
    clean_content(ctx.state, ctx.status);
    return end;
  } catch (const std::exception& e) {
    if (ctx.cancel.cancelled()) return cancelled;
    ctx.status.log(std::string{"获取消息时发生错误: "} + e.what(), status::error);
    return ended(HarvestOutcome::failed, 0, e.what());
  }
}

}  // namespace

HarvestEnd create_card_list_view(ServiceContext& ctx, HarvestListener& listener,
                                 ClientStorage& storage) {
  const HarvestEnd end = run_harvest(ctx, listener, storage);
  listener.finished(end);
  return end;
}

}  // namespace loomhaven
