#include "harvest/list_walk.h"

#include <functional>

#include "model/utf8.h"
#include "service/feed_answer.h"
#include "service/feed_request.h"
#include "service/login_keys.h"
#include "service/paced_request.h"
#include "sources/posts/post_page.h"
#include "sources/posts/post_requests.h"

namespace loomhaven {

namespace {

using sources::ListAnswerKind;

// The service answers its lists as scripts and may declare no character set: status 200
// is what counts, and a declared set must be UTF-8.
bool answer_usable(const HttpResponse& r) {
  if (r.status != 200) return false;
  return r.charset.empty() || is_utf8_ok(r);
}

AnswerVerdict verdict_of(const sources::ListAnswerHead& head, std::size_t rows,
                         std::int64_t position) {
  switch (head.kind) {
    case ListAnswerKind::logged_out:
      return AnswerVerdict::logged_out;
    case ListAnswerKind::busy:
      return AnswerVerdict::refused;
    case ListAnswerKind::rows:
      // The service ends a list early when it is busy: no rows before its own count.
      return rows == 0 && head.total && position < *head.total ? AnswerVerdict::refused
                                                               : AnswerVerdict::accepted;
    default:
      return AnswerVerdict::accepted;
  }
}

using MakeRequest = std::function<HttpRequest(const LoginKeys& keys)>;
using JudgeText = std::function<AnswerVerdict(std::string_view text)>;

std::optional<ServiceAnswer> paced_list_request(ServiceContext& ctx, HarvestListener& listener,
                                                const MakeRequest& make, const JudgeText& judge) {
  return paced_request(
      ctx,
      [&ctx, &make]() -> std::optional<ServiceAnswer> {
        LoginKeys keys = stored_login_keys(ctx.session);
        if (ctx.cancel.cancelled()) return std::nullopt;
        const HttpRequest asked = make(keys);
        // The list's address and query, with the limits and cancellation of a feed page.
        HttpRequest request = service_request(ctx, RequestKind::feed_page, asked.url);
        request.query = asked.query;
        return send_service_request(ctx, std::move(request), std::move(keys.cookies));
      },
      [&judge](const ServiceAnswer& answer) {
        if (!answer_usable(answer)) return AnswerVerdict::refused;
        return judge(utf8::sanitize(answer.body));
      },
      &listener);
}

// What an answer that is no page says on the status line, and how the walk ends.
ListWalkEnd report_unusable(ServiceContext& ctx, std::string_view title,
                            const sources::ListAnswerHead& head) {
  if (head.kind == ListAnswerKind::no_permission) {
    ctx.status.log(std::string{title} + "：服务端拒绝访问（" + sources::code_text(head) + "）",
                   status::error);
    return ListWalkEnd::denied;
  }
  ctx.status.log(std::string{title} + "获取失败：" +
                     (head.kind == ListAnswerKind::unreadable ? std::string{"无法识别的答复"}
                                                              : sources::code_text(head)),
                 status::error);
  return ListWalkEnd::failed;
}

ListWalkEnd not_answered(ServiceContext& ctx) {
  return ctx.cancel.cancelled() ? ListWalkEnd::cancelled : ListWalkEnd::stopped;
}

}  // namespace

ListWalkEnd walk_list(ServiceContext& ctx, HarvestListener& listener, SourceSink& sink,
                      const sources::ListSource& source, bool full) {
  const SourceWalk walk = sink.begin_walk(source.key, full);
  std::int64_t position = walk.position;
  // The service's count, -1 while unknown (an update learns it anew).
  std::int64_t total = !walk.update && walk.service_total ? *walk.service_total : -1;
  std::int64_t rows_seen = 0;
  const auto finish = [&](ListWalkEnd end) {
    sink.end_walk(walk, end == ListWalkEnd::complete || end == ListWalkEnd::short_of);
    return end;
  };
  for (;;) {
    if (ctx.cancel.cancelled()) return ListWalkEnd::cancelled;
    if (ctx.state.is_stop.load()) return ListWalkEnd::stopped;
    // A whole walk that has reached the service's count has nothing more to ask for.
    if (!walk.update && total >= 0 && position >= total) return finish(ListWalkEnd::complete);
    const auto answer = paced_list_request(
        ctx, listener,
        [&](const LoginKeys& keys) { return source.request(ctx.endpoints, keys, position); },
        [&](std::string_view text) {
          const sources::SourcePage page = source.read(text);
          return verdict_of(sources::head_of(page), sources::rows_of(page), position);
        });
    if (!answer) return not_answered(ctx);
    const sources::SourcePage page = source.read(utf8::sanitize(answer->body));
    const sources::ListAnswerHead& head = sources::head_of(page);
    if (head.kind != ListAnswerKind::rows) return report_unusable(ctx, source.title, head);
    if (head.total) total = *head.total;
    const auto rows = static_cast<std::int64_t>(sources::rows_of(page));
    if (rows == 0) {
      // The end of the list; before the service's count only when the patience ran out,
      // which the paced request has already told.
      return finish(position < total ? ListWalkEnd::short_of : ListWalkEnd::complete);
    }
    const ListReceipt receipt = sink.put_page(walk, position + rows, page, answer->kept);
    position += rows;
    rows_seen += rows;
    listener.source_progress(
        SourceProgress{source.title, walk.update ? rows_seen : position, total});
    if (walk.update && receipt.known_rows > 0) return finish(ListWalkEnd::complete);
  }
}

ListWalkEnd fetch_post_details(ServiceContext& ctx, HarvestListener& listener, SourceSink& sink) {
  for (const PostWantingDetail& wanted : sink.posts_wanting_detail()) {
    std::string content;
    std::vector<sources::PostComment> comments;
    for (std::int64_t position = 0;; position += sources::comments_per_page) {
      if (ctx.cancel.cancelled()) return ListWalkEnd::cancelled;
      if (ctx.state.is_stop.load()) return ListWalkEnd::stopped;
      const auto answer = paced_list_request(
          ctx, listener,
          [&](const LoginKeys& keys) {
            return sources::post_detail_request(ctx.endpoints, keys, wanted.tid, position);
          },
          [](std::string_view text) {
            const sources::PostDetail detail = sources::read_post_detail(text);
            return verdict_of(detail.head, 1, 0);
          });
      if (!answer) return not_answered(ctx);
      const sources::PostDetail detail = sources::read_post_detail(utf8::sanitize(answer->body));
      if (detail.head.kind != ListAnswerKind::rows || !detail.post) {
        report_unusable(ctx, "全部说说", detail.head);
        break;
      }
      if (position == 0) content = detail.post->content;
      const std::size_t got = detail.post->comments.size();
      comments.insert(comments.end(), detail.post->comments.begin(), detail.post->comments.end());
      if (got < static_cast<std::size_t>(sources::comments_per_page) ||
          static_cast<std::int64_t>(comments.size()) >= wanted.comment_count) {
        sink.put_post_detail(wanted.tid, content, comments);
        break;
      }
    }
  }
  return ListWalkEnd::complete;
}

FiguresWords source_figures_words(std::string_view title, const SourceFigures& figures) {
  FiguresWords words;
  const std::int64_t listed = figures.held - figures.gone_upstream;
  words.counted = std::string{title} + "：已备份 " + std::to_string(listed) + " 条";
  if (figures.service_total) {
    words.counted += "，服务端共 " + std::to_string(*figures.service_total) + " 条";
    if (figures.missing() > 0)
      words.shortfall = "，缺 " + std::to_string(figures.missing()) + " 条";
  }
  if (figures.gone_upstream > 0) {
    words.rest = "，另有 " + std::to_string(figures.gone_upstream) + " 条已在服务端删除";
  }
  return words;
}

std::optional<FiguresWords> source_pictures_words(std::string_view title,
                                                  const SourceFigures& figures) {
  if (figures.pictures_counted <= figures.pictures_held) return std::nullopt;
  FiguresWords words;
  words.counted = std::string{title} + "的图片：已备份 " + std::to_string(figures.pictures_held) +
                  " 张，服务端共 " + std::to_string(figures.pictures_counted) + " 张";
  words.shortfall =
      "，缺 " + std::to_string(figures.pictures_counted - figures.pictures_held) + " 张";
  return words;
}

std::string source_figures_text(std::string_view title, const SourceFigures& figures) {
  return source_figures_words(title, figures).text();
}

std::optional<std::string> source_pictures_text(std::string_view title,
                                                const SourceFigures& figures) {
  const auto words = source_pictures_words(title, figures);
  if (!words) return std::nullopt;
  return words->text();
}

}  // namespace loomhaven
