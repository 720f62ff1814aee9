#include "harvest/harvest_driver.h"

#include <algorithm>
#include <stdexcept>

#include "harvest/feed_walk.h"
#include "harvest/list_walk.h"
#include "harvest/memory_page_sink.h"
#include "harvest/post_processing.h"
#include "harvest/run_names.h"
#include "service/feed_answer.h"
#include "service/paced_request.h"

namespace loomhaven {

namespace {

constexpr long long page_size = 100;

HarvestEnd ended(HarvestOutcome outcome, long long pages_lost = 0, std::string error = {}) {
  return HarvestEnd{outcome, pages_lost, std::move(error)};
}

// The status line's last word on a harvest that ran to its end.
void report_end(ServiceContext& ctx, const HarvestEnd& end) {
  if (const auto report = end_report(end)) ctx.status.log(report->text, report->type);
}

// The context keeps the feed's answers in the sink's log, when it has one, for as long as
// the harvest runs.
class AnswersKeptBy {
 public:
  AnswersKeptBy(ServiceContext& ctx, AnswerLog* log) : ctx_(ctx), before_(ctx.answers) {
    if (log != nullptr) ctx_.answers = log;
  }
  ~AnswersKeptBy() { ctx_.answers = before_; }
  AnswersKeptBy(const AnswersKeptBy&) = delete;
  AnswersKeptBy& operator=(const AnswersKeptBy&) = delete;

 private:
  ServiceContext& ctx_;
  AnswerLog* before_;
};

// What the archive expects of a walk that runs without the probe: the size the probe found
// when the walk began, else what is held; an update is expected to take one page.
HarvestTotal expected_total(const PlannedWalk& walk, const HarvestPlan& plan) {
  HarvestTotal total;
  total.probed = false;
  if (walk.kind == WalkKind::full) {
    total.count = walk.feed_size.value_or(plan.held_items - 1);
    total.count = std::max(total.count, walk.resumed ? walk.checkpoint - 1 : -1LL);
  }
  total.pages = total.count / page_size + 1;
  if (walk.resumed) total.first_page = std::max(0LL, walk.checkpoint / page_size - 1);
  return total;
}

// What the walks down the owner's lists came to, for the harvest's end.
struct ListsEnd {
  bool stopped = false;
  bool cancelled = false;
  // Lists the service did not open or answered with something else: each counts as lost.
  long long unusable = 0;
  std::string error;
};

// The owner's lists after the feed, each followed by what it still lacks (the posts' whole
// texts and comments); every list's figures against the service's count on the status
// line at the end.
ListsEnd walk_lists(ServiceContext& ctx, HarvestListener& listener, SourceSink& lists,
                    const HarvestOptions& options) {
  ListsEnd result;
  for (const sources::SourceKey key : options.sources) {
    const sources::ListSource& source = sources::list_source(key);
    ListWalkEnd end = walk_list(ctx, listener, lists, source, options.full);
    if (key == sources::SourceKey::posts &&
        (end == ListWalkEnd::complete || end == ListWalkEnd::short_of)) {
      const ListWalkEnd details = fetch_post_details(ctx, listener, lists);
      if (details != ListWalkEnd::complete) end = details;
    }
    if (end == ListWalkEnd::cancelled) {
      result.cancelled = true;
      return result;
    }
    const SourceFigures figures = lists.figures(key);
    const std::string words = source_figures_text(source.title, figures);
    ctx.status.log(words, figures.missing() > 0 ? status::error : status::info);
    if (const auto pictures = source_pictures_text(source.title, figures)) {
      ctx.status.log(*pictures, status::info);
    }
    if (end == ListWalkEnd::stopped || end == ListWalkEnd::short_of) result.stopped = true;
    if (end == ListWalkEnd::denied || end == ListWalkEnd::failed) {
      ++result.unusable;
      if (result.error.empty()) result.error = std::string{source.title} + "未能获取";
    }
    if (ctx.state.is_stop.load()) {
      result.stopped = true;
      return result;
    }
  }
  return result;
}

// The first walk, after the probe for the feed's size.
WalkEnd first_walk(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage,
                   PageSink& sink, FeedWalker& walker, const PlannedWalk& walk,
                   const std::string& uin) {
  listener.counting();
  const long long count = get_message_count(ctx, &listener);
  if (ctx.cancel.cancelled()) return WalkEnd::cancelled;
  storage.set_number(uin + "_message_count", count);
  sink.note_feed_size(walk.id, count);
  const HarvestTotal total{count, count / page_size + 1};
  listener.total_known(total);
  return walker.walk_counted(walk, total);
}

// A cancelled harvest: logout or close want nothing more of it; the person who stopped it
// sees everything held, this run's pages included.
HarvestEnd after_cancel(ServiceContext& ctx, PageSink& sink, const HarvestOptions& options) {
  if (options.login == nullptr || options.login->cancelled()) {
    return ended(HarvestOutcome::cancelled);
  }
  try {
    rebuild_lists(ctx.state, sink, ctx.status);
  } catch (const std::exception& e) {
    ctx.status.log(std::string{"获取消息时发生错误: "} + e.what(), status::error);
    return ended(HarvestOutcome::failed, 0, e.what());
  }
  ctx.status.log("已取消获取，已获取的内容已保存，下次从中断处继续", status::success);
  return ended(HarvestOutcome::interrupted);
}

HarvestEnd harvest_until_over(ServiceContext& ctx, HarvestListener& listener,
                              ClientStorage& storage, PageSink& sink,
                              const HarvestOptions& options) {
  if (ctx.cancel.cancelled()) return after_cancel(ctx, sink, options);
  ctx.state.is_stop.store(false);
  bool begun = false;
  try {
    const UserPtr user = ctx.state.login_user();
    if (!user) throw std::runtime_error("没有登录用户");
    const HarvestPlan plan = sink.begin(HarvestStart{options.full, ctx.clock.now_local(), user->uin,
                                                     user->username, ctx.clock.unix_seconds()});
    begun = true;
    for (const std::string& warning : plan.warnings) ctx.status.log(warning, status::warning);
    const AnswersKeptBy answers_kept(ctx, sink.answer_log());
    listener.begun(HarvestBegin{harvest_mode(plan), plan.held_items});

    FeedWalker walker(ctx, listener, sink);
    WalkEnd last = WalkEnd::complete;
    bool login_expired = false;
    ListsEnd lists_end;
    std::optional<std::string> format_changed;
    try {
      for (std::size_t i = 0; options.feed && i < plan.walks.size(); ++i) {
        const PlannedWalk& walk = plan.walks[i];
        last = i == 0 && plan.first
                   ? first_walk(ctx, listener, storage, sink, walker, walk, user->uin)
                   : walker.walk_to_end(walk, expected_total(walk, plan));
        if (last == WalkEnd::cancelled || last == WalkEnd::stopped) break;
      }
      SourceSink* lists = sink.source_sink();
      if (lists != nullptr && !options.sources.empty() && last != WalkEnd::cancelled &&
          last != WalkEnd::stopped && !ctx.cancel.cancelled()) {
        lists_end = walk_lists(ctx, listener, *lists, options);
        if (lists_end.cancelled) last = WalkEnd::cancelled;
      }
    } catch (const LoginExpired&) {
      // As after the service's refusals: what came is kept, the walk stays open at its
      // checkpoint, and the next harvest (after a new login) goes on from there.
      login_expired = true;
    } catch (const PageFormatChanged& e) {
      // Going on would read every later page the same way; what came before is kept.
      format_changed = e.what();
    }
    if (last == WalkEnd::cancelled || ctx.cancel.cancelled()) {
      sink.end(HarvestOutcome::cancelled, ctx.clock.now_local());
      return after_cancel(ctx, sink, options);
    }

    HarvestEnd end = format_changed  ? ended(HarvestOutcome::format_changed, 0, *format_changed)
                     : login_expired ? ended(HarvestOutcome::login_expired)
                     : ctx.state.is_stop.load() || lists_end.stopped
                         ? ended(HarvestOutcome::stopped)
                     : walker.pages_lost() + lists_end.unusable > 0
                         ? ended(HarvestOutcome::pages_lost,
                                 walker.pages_lost() + lists_end.unusable, lists_end.error)
                         : ended(HarvestOutcome::complete);
    sink.end(end.outcome, ctx.clock.now_local());
    report_end(ctx, end);
    rebuild_lists(ctx.state, sink, ctx.status);
    return end;
  } catch (const std::exception& e) {
    const bool by_cancel = ctx.cancel.cancelled();
    if (begun) {
      try {
        sink.end(by_cancel ? HarvestOutcome::cancelled : HarvestOutcome::failed,
                 ctx.clock.now_local());
      } catch (const std::exception&) {
        // The run stays without an outcome, as after a power cut.
      }
    }
    if (by_cancel) return after_cancel(ctx, sink, options);
    ctx.status.log(std::string{"获取消息时发生错误: "} + e.what(), status::error);
    return ended(HarvestOutcome::failed, 0, e.what());
  }
}

}  // namespace

HarvestEnd run_harvest(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage,
                       PageSink& sink, const HarvestOptions& options) {
  HarvestEnd end = harvest_until_over(ctx, listener, storage, sink, options);
  listener.finished(end);
  return end;
}

HarvestEnd run_harvest(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage) {
  MemoryPageSink sink;
  return run_harvest(ctx, listener, storage, sink);
}

void rebuild_lists(SessionState& state, PageSink& sink, StatusSink& status) {
  SessionState fresh;
  fresh.set_login_user(state.login_user());
  sink.load_into(fresh);
  clean_content(fresh, status);
  Lists lists;
  {
    const std::lock_guard lock(fresh.mutex);
    lists = std::move(static_cast<Lists&>(fresh));
  }
  const std::lock_guard lock(state.mutex);
  static_cast<Lists&>(state) = std::move(lists);
}

}  // namespace loomhaven
