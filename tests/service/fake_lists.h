// Helpers for tests that read the double's post list, post details and guestbook as the
// client does: its own requests over real HTTP, its own readers, positions moved on by the
// rows each answer held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_wire.h"
#include "model/endpoints.h"
#include "service/login_keys.h"
#include "sources/guestbook/guestbook_page.h"
#include "sources/guestbook/guestbook_request.h"
#include "sources/posts/post_page.h"
#include "sources/posts/post_requests.h"

namespace loomhaven::fakewire {

// More pages than any test's list has: a walk that reaches it is a walk that never ends.
inline constexpr int page_limit = 2000;

struct Lists : Wire {
  explicit Lists(fakeqzone::Options options)
      : Wire(std::move(options)),
        endpoints(Endpoints::all_at(fake.origin())),
        keys(login_keys_of(CookieMap{fake.login_cookies()})) {}

  HttpResponse send(HttpRequest request) {
    request.cookies = keys.cookies;
    return client.get(request);
  }

  HttpResponse post_list_answer(std::int64_t position) {
    return send(sources::post_list_request(endpoints, keys, position));
  }
  sources::PostListPage post_list(std::int64_t position) {
    return sources::read_post_list_page(post_list_answer(position).body);
  }
  sources::PostDetail detail(const std::string& tid, std::int64_t position) {
    return sources::read_post_detail(
        send(sources::post_detail_request(endpoints, keys, tid, position)).body);
  }
  sources::GuestbookPage guestbook(std::int64_t start) {
    return sources::read_guestbook_page(
        send(sources::guestbook_request(endpoints, keys, start)).body);
  }

  // A whole list read page by page; `pages` holds the rows of each answer, the empty last
  // one included.
  template <typename Row>
  struct Walk {
    std::vector<Row> rows;
    std::vector<std::size_t> pages;
    std::optional<std::int64_t> total;
    bool every_answer_had_rows_kind = true;
  };

  Walk<sources::Post> walk_posts() {
    Walk<sources::Post> walk;
    std::int64_t position = 0;
    for (int page = 0; page < page_limit; ++page) {
      sources::PostListPage answer = post_list(position);
      walk.every_answer_had_rows_kind &= answer.head.kind == sources::ListAnswerKind::rows;
      walk.total = answer.head.total;
      walk.pages.push_back(answer.rows);
      for (auto& post : answer.posts) walk.rows.push_back(std::move(post));
      if (answer.rows == 0) break;
      position += static_cast<std::int64_t>(answer.rows);
    }
    return walk;
  }

  Walk<sources::GuestbookMessage> walk_guestbook() {
    Walk<sources::GuestbookMessage> walk;
    std::int64_t start = 0;
    for (int page = 0; page < page_limit; ++page) {
      sources::GuestbookPage answer = guestbook(start);
      walk.every_answer_had_rows_kind &= answer.head.kind == sources::ListAnswerKind::rows;
      walk.total = answer.head.total;
      walk.pages.push_back(answer.rows);
      for (auto& message : answer.messages) walk.rows.push_back(std::move(message));
      if (answer.rows == 0) break;
      start += static_cast<std::int64_t>(answer.rows);
    }
    return walk;
  }

  // Every comment of a post, its detail asked for page by page; the post as the first
  // page gave it (with that page's comments).
  struct WholePost {
    std::optional<sources::Post> post;
    std::vector<sources::PostComment> comments;
    std::vector<std::size_t> pages;
  };
  WholePost whole_post(const std::string& tid) {
    WholePost whole;
    std::int64_t position = 0;
    for (int page = 0; page < page_limit; ++page) {
      sources::PostDetail answer = detail(tid, position);
      if (!answer.post) break;
      if (!whole.post) whole.post = answer.post;
      const std::size_t rows = answer.post->comments.size();
      whole.pages.push_back(rows);
      for (auto& comment : answer.post->comments) whole.comments.push_back(std::move(comment));
      if (rows == 0) break;
      position += static_cast<std::int64_t>(rows);
    }
    return whole;
  }

  Endpoints endpoints;
  LoginKeys keys;
};

}  // namespace loomhaven::fakewire
