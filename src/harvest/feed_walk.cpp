#include "harvest/feed_walk.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <mutex>

#include "harvest/feed_page.h"
#include "harvest/feed_text.h"
#include "model/utf8.h"
#include "service/feed_answer.h"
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

std::string page_name(long long offset) {
  return "第 " + std::to_string(offset / page_size) + " 页";
}

// A page that brought nothing usable; it is reported, never silently dropped.
class PageLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

void FeedWalker::begin_walk() {
  held_checkpoint_.reset();
  follows_ = false;
}

FeedWalker::Page FeedWalker::fetch(long long offset, bool no_items_is_lost) {
  if (!paced_wait(ctx_, &listener_, WaitReason::before_page, pause_before_page)) {
    return {Fetch::cancelled, {}, {}, {}};
  }
  const auto answer = request_feed_page(ctx_, offset, page_size, &listener_);
  if (ctx_.cancel.cancelled()) return {Fetch::cancelled, {}, {}, {}};
  if (!answer) throw std::runtime_error(page_name(offset) + "请求失败");
  const std::string text = utf8::sanitize(answer->body);
  if (text.empty()) throw PageLost(page_name(offset) + "获取失败：内容为空");

  const std::string html = process_old_html(text);
  if (ctx_.debug) ctx_.status.log(html, status::debug);
  const StoppedClock fetched(answer->fetched_local, answer->fetched_unix);
  FeedPageRead read = read_feed_page(text, html, fetched, ctx_.endpoints);
  if (read.unrecognised()) {
    throw PageFormatChanged("页面格式可能已改变：" + page_name(offset) + "的内容没有被识别，" +
                            (answer->kept ? "原始内容已保存，" : "") + "请更新 Loomhaven");
  }
  if (!read.parsed) {
    if (no_items_is_lost) throw PageLost(page_name(offset) + "获取失败：没有找到消息");
    return {Fetch::no_items, {}, {}, {}};
  }
  return {Fetch::items, std::move(read.items), read.failure, answer->kept};
}

PageReceipt FeedWalker::keep(const PlannedWalk& walk, long long offset, const Page& page) {
  // A page that failed halfway holds the checkpoint at itself, so that it is read again.
  if (page.failure && !held_checkpoint_) held_checkpoint_ = offset;
  const PagePlace place{walk.id, offset, held_checkpoint_.value_or(offset + page_size), follows_,
                        page.answer};
  PageReceipt receipt;
  try {
    receipt = sink_.put_page(place, page.items);
  } catch (const std::exception& e) {
    throw PageNotKept(e.what());
  }
  if (receipt.anchored) {
    follows_ = true;
    // The lists grow as pages come, for a summary opened meanwhile; at the end they are
    // made anew from everything the sink holds.
    const std::lock_guard lock(ctx_.state.mutex);
    for (const FeedItem& item : page.items) {
      if (item.message->user) ctx_.state.friends.push_back(item.message->user);
      ctx_.state.all_messages.push_back(item.message);
    }
  }
  if (page.failure) std::rethrow_exception(page.failure);
  return receipt;
}

void FeedWalker::lose(long long offset, const std::string& report) {
  ++lost_;
  if (!held_checkpoint_) held_checkpoint_ = offset;
  ctx_.status.log(report, status::error);
}

bool FeedWalker::page_lost(long long offset) {
  try {
    throw;
  } catch (const PageNotKept&) {
    throw;
  } catch (const LoginExpired&) {
    // Not a lost page: nothing after it can come either, and the checkpoint stays where
    // the last kept page left it.
    throw;
  } catch (const PageFormatChanged&) {
    throw;
  } catch (const AnswerNotKept& e) {
    // The answer could not be kept, so neither can the page: like a full disk.
    throw PageNotKept(e.what());
  } catch (const PageLost& e) {
    lose(offset, e.what());
  } catch (const std::exception& e) {
    if (ctx_.cancel.cancelled()) return false;
    lose(offset, std::string{"处理消息时发生错误: "} + e.what());
  }
  return true;
}

void FeedWalker::report_progress(const HarvestTotal& total, long long offset, std::size_t items,
                                 bool on_status_line) {
  const long long index = offset / page_size;
  // Below 100 items the only page is also the last one.
  const long long divisor = total.count / page_size;
  const double fraction =
      divisor > 0 ? std::min(1.0, static_cast<double>(index) / static_cast<double>(divisor)) : 1.0;
  listener_.page_done(HarvestPage{index, std::max(total.pages, index + 1), items, fraction});
  if (on_status_line) {
    ctx_.status.log(progress_report(fraction, index, rounded_page_total(total.count)),
                    status::info);
  }
}

WalkEnd FeedWalker::walk_counted(const PlannedWalk& walk, const HarvestTotal& total) {
  begin_walk();
  for (long long i = 0; i < total.pages; ++i) {
    if (ctx_.cancel.cancelled()) return WalkEnd::cancelled;
    if (ctx_.state.is_stop.load()) return WalkEnd::stopped;
    const long long offset = i * page_size;
    try {
      // Past the probed end an empty page is expected; inside it, items went missing.
      const Page page = fetch(offset, offset <= total.count);
      if (page.fetch == Fetch::cancelled) return WalkEnd::cancelled;
      if (page.fetch == Fetch::no_items) continue;
      keep(walk, offset, page);
      report_progress(total, offset, page.items.size(), true);
    } catch (...) {
      if (!page_lost(offset)) return WalkEnd::cancelled;
    }
  }
  if (ctx_.cancel.cancelled()) return WalkEnd::cancelled;
  if (ctx_.state.is_stop.load()) return WalkEnd::stopped;
  if (held_checkpoint_) return WalkEnd::open;
  sink_.complete_walk(walk.id);
  return WalkEnd::complete;
}

WalkEnd FeedWalker::walk_to_end(const PlannedWalk& walk, const HarvestTotal& expected) {
  begin_walk();
  listener_.total_known(expected);
  // A resumed walk reads again from the page before its checkpoint, and further back while
  // a page holds nothing it can be placed by.
  bool placed = !walk.resumed;
  long long offset = walk.resumed ? std::max<long long>(0, walk.checkpoint - page_size) : 0;
  for (;;) {
    if (ctx_.cancel.cancelled()) return WalkEnd::cancelled;
    if (ctx_.state.is_stop.load()) return WalkEnd::stopped;
    // As deep as the probe looks: a feed that never ends is not followed further.
    if (offset > ctx_.deepest_offset) break;
    try {
      const Page page = fetch(offset, false);
      if (page.fetch == Fetch::cancelled) return WalkEnd::cancelled;
      if (page.items.empty() && !page.failure) {
        // Looking back from a checkpoint past a feed that shrank: step back further.
        if (!placed && offset > 0) {
          offset -= page_size;
          continue;
        }
        break;
      }
      const PageReceipt receipt = keep(walk, offset, page);
      if (!receipt.anchored) {
        if (!placed && offset > 0) {
          offset = std::max<long long>(0, offset - page_size);
          continue;
        }
        throw PageLost(page_name(offset) + "无法放入已保存的消息之间");
      }
      placed = true;
      report_progress(expected, offset, page.items.size(), walk.kind == WalkKind::full);
      if (walk.kind == WalkKind::update && receipt.reached_stop) break;
    } catch (...) {
      if (!page_lost(offset)) return WalkEnd::cancelled;
      // Nothing placed yet to follow: look further back, or leave the walk for next time.
      if (!placed) {
        if (offset == 0) return WalkEnd::open;
        offset -= page_size;
        continue;
      }
    }
    offset += page_size;
  }
  if (held_checkpoint_) return WalkEnd::open;
  sink_.complete_walk(walk.id);
  return WalkEnd::complete;
}

}  // namespace loomhaven
