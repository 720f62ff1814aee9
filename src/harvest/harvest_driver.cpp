#include "harvest/harvest_driver.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/post_processing.h"
#include "model/utf8.h"
#include "service/paced_request.h"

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

// Steps 3 to 7 of one page. Throws for a page that is lost.
PageOutcome harvest_page(ServiceContext& ctx, HarvestView& view, long long index, long long count) {
  const long long offset = index * page_size;
  const auto answer = get_message(ctx, offset, page_size);
  if (ctx.cancel.cancelled()) return PageOutcome::cancelled;
  if (!answer) throw std::runtime_error("第 " + std::to_string(index) + " 页请求失败");
  const std::string text = utf8::sanitize(answer->body);
  if (text.empty()) throw PageLost("第 " + std::to_string(index) + " 页获取失败：内容为空");

  const std::string html = process_old_html(text);
  if (ctx.debug) ctx.status.log(html, status::debug);
  if (html.find("li") == std::string::npos) {
    // Past the probed end an empty page is expected; inside it, items went missing.
    if (offset <= count) {
      throw PageLost("第 " + std::to_string(index) + " 页获取失败：没有找到消息");
    }
    return PageOutcome::nothing_there;
  }
  parse_feed_page(html, ctx.state, ctx.clock, ctx.endpoints);

  // Below 100 items the only page is also the last one.
  const long long divisor = count / page_size;
  const double fraction =
      divisor > 0 ? static_cast<double>(index) / static_cast<double>(divisor) : 1.0;
  view.set_progress(fraction);
  ctx.status.log(progress_report(fraction, index, rounded_page_total(count)), status::info);
  return PageOutcome::parsed;
}

}  // namespace

void create_card_list_view(ServiceContext& ctx, HarvestView& view, ClientStorage& storage) {
  try {
    if (ctx.cancel.cancelled()) return;
    view.set_progress_text("获取空间消息数量中...");
    const long long count = get_message_count(ctx);
    if (ctx.cancel.cancelled()) return;

    const UserPtr user = ctx.state.login_user();
    if (!user) throw std::runtime_error("没有登录用户");
    storage.set_number(user->uin + "_message_count", count);
    view.set_progress_text("获取空间消息列表中...");

    const long long pages = count / page_size + 1;
    long long lost = 0;
    for (long long i = 0; i < pages; ++i) {
      if (ctx.cancel.cancelled()) return;
      if (ctx.state.is_stop.load()) break;
      if (!ctx.sleeper.sleep_for(pause_before_page, ctx.cancel)) return;
      try {
        if (harvest_page(ctx, view, i, count) == PageOutcome::cancelled) return;
      } catch (const PageLost& e) {
        ++lost;
        ctx.status.log(e.what(), status::error);
      } catch (const std::exception& e) {
        if (ctx.cancel.cancelled()) return;
        ++lost;
        ctx.status.log(std::string{"处理消息时发生错误: "} + e.what(), status::error);
      }
    }
    if (ctx.cancel.cancelled()) return;

    view.clear_page();
    if (ctx.state.is_stop.load()) {
      ctx.status.log("获取失败，换个时间再来吧", status::error);
    } else if (lost > 0) {
      ctx.status.log("获取完成，但有 " + std::to_string(lost) + " 页获取失败", status::error);
    } else {
      ctx.status.log("获取成功！", status::success);
    }
    clean_content(ctx.state, ctx.status);
    view.unlock_tabs();
    view.show_summary();
  } catch (const std::exception& e) {
    if (ctx.cancel.cancelled()) return;
    ctx.status.log(std::string{"获取消息时发生错误: "} + e.what(), status::error);
  }
}

}  // namespace loomhaven
