// The owner's lists besides the feed: the post list, a post's detail and the guestbook,
// each a script call around JSON. Their errors come with status 200 and a code, checked in
// the service's order: the login, the permission, the load; then the page, which the
// faults may end early or make shorter than asked.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "fakeqzone/account_draws.h"
#include "fakeqzone/fake_state.h"
#include "fakeqzone/post_json.h"

namespace fakeqzone {

namespace {

constexpr char list_type[] = "application/javascript; charset=utf-8";

constexpr int logged_out_code = -3000;
constexpr int busy_code = -10000;
constexpr int no_permission_code = -4009;  // another's guestbook
constexpr int bad_request_code = -1;

nlohmann::ordered_json head(int code, std::string_view message, int subcode = 0) {
  nlohmann::ordered_json body;
  body["code"] = code;
  body["subcode"] = subcode;
  body["message"] = message;
  body["default"] = 0;
  return body;
}

// The callback the caller named, when it is a plain name; the list's own otherwise.
std::string callback_of(const Pairs& query, std::string_view fallback) {
  const std::string* named = find_value(query, "callback");
  if (named == nullptr || named->empty()) return std::string{fallback};
  for (const char c : *named) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '$';
    if (!plain) return std::string{fallback};
  }
  return *named;
}

Reply script_reply(const std::string& callback, const nlohmann::ordered_json& body) {
  return text_reply(200, list_type, callback + "(" + body.dump() + ");");
}

// What keeps a list's rows from the caller, in the order the service checks it: the login
// (which counts the request towards its expiry), the permission, the load.
std::optional<nlohmann::ordered_json> refusal(FakeState& state, ListSource source,
                                              const RecordedRequest& request, const Pairs& query) {
  const bool expired = state.logged_out();
  state.count_request_towards_expiry();
  if (expired || !logged_in(state, request, query, 1)) {
    return head(logged_out_code, "请先登录空间", -4001);
  }
  FakeState::ListFaults& faults = state.faults_of(source);
  if (faults.no_permission) return head(*faults.no_permission, "对不起，您没有权限访问");
  if (faults.busy != 0) {
    if (faults.busy > 0) --faults.busy;
    return head(busy_code, "使用人数过多，请稍后再试", busy_code);
  }
  return std::nullopt;
}

// How many rows a page from `position` carries of a list of `total` when `asked` were
// asked for: none past the end, none when the list ends early, at most the fault's rows.
int rows_served(FakeState::ListFaults& faults, int position, int asked, int total) {
  if (position >= total) return 0;
  if (faults.ends_early != 0) {
    if (faults.ends_early > 0) --faults.ends_early;
    return 0;
  }
  int rows = std::min(asked, total - position);
  if (faults.page_rows) rows = std::min(rows, std::max(0, *faults.page_rows));
  return rows;
}

nlohmann::ordered_json guestbook_row(const FakeQzone::GuestbookMessage& message) {
  nlohmann::ordered_json row;
  row["id"] = message.id;
  row["uin"] = std::stoll(message.uin);
  row["nickname"] = message.name;
  row["pubtime"] = service_time_text(message.time);
  row["htmlContent"] = message.html;
  row["ubbContent"] = message.ubb;
  row["secret"] = message.is_private ? 1 : 0;
  nlohmann::ordered_json replies = nlohmann::ordered_json::array();
  for (const auto& reply : message.replies) {
    replies.push_back({{"uin", std::stoll(reply.uin)},
                       {"nick", reply.name},
                       {"content", reply.content},
                       {"time", reply.time}});
  }
  row["replyList"] = std::move(replies);
  return row;
}

}  // namespace

Reply answer_post_list(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::lock_guard lock{state.mutex};
  const std::string callback = callback_of(query, "_preloadCallback");
  if (auto refused = refusal(state, ListSource::post_list, request, query)) {
    return script_reply(callback, *refused);
  }
  int position = 0;
  int asked = 0;
  if (!whole_number(find_value(query, "pos"), position) ||
      !whole_number(find_value(query, "num"), asked)) {
    return script_reply(callback, head(bad_request_code, "参数错误"));
  }
  const std::vector<PostListEntry>& entries = state.post_list();
  const int total = static_cast<int>(entries.size());
  const int rows = rows_served(state.faults_of(ListSource::post_list), position, asked, total);
  nlohmann::ordered_json body = head(0, "");
  body["total"] = total;
  if (position >= total) {
    body["msglist"] = nullptr;  // past the end
  } else {
    nlohmann::ordered_json posts = nlohmann::ordered_json::array();
    for (int i = position; i < position + rows; ++i) {
      posts.push_back(listed_post(state.post_of(entries[static_cast<std::size_t>(i)])));
    }
    body["msglist"] = std::move(posts);
  }
  body["usrinfo"] = {{"uin", std::stoll(state.plain_account())}, {"name", state.options.nick}};
  return script_reply(callback, body);
}

Reply answer_post_detail(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::lock_guard lock{state.mutex};
  const std::string callback = "_Callback";
  if (auto refused = refusal(state, ListSource::post_detail, request, query)) {
    return script_reply(callback, *refused);
  }
  int position = 0;
  int asked = 0;
  const std::string* tid = find_value(query, "tid");
  if (tid == nullptr || !whole_number(find_value(query, "pos"), position) ||
      !whole_number(find_value(query, "num"), asked)) {
    return script_reply(callback, head(bad_request_code, "参数错误"));
  }
  const std::optional<PostListEntry> entry = state.post_entry(*tid);
  if (!entry) return script_reply(callback, head(bad_request_code, "说说不存在或已删除"));
  const FakeQzone::Post post = state.post_of(*entry);
  const int comments = static_cast<int>(post.comments.size());
  const int rows = rows_served(state.faults_of(ListSource::post_detail), position, asked, comments);
  nlohmann::ordered_json body = head(0, "");
  body.update(
      detailed_post(post, static_cast<std::size_t>(position), static_cast<std::size_t>(rows)));
  return script_reply(callback, body);
}

Reply answer_guestbook(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::lock_guard lock{state.mutex};
  const std::string callback = "_Callback";
  if (auto refused = refusal(state, ListSource::guestbook, request, query)) {
    return script_reply(callback, *refused);
  }
  const std::string* host = find_value(query, "hostUin");
  if (host == nullptr || *host != state.plain_account()) {
    return script_reply(callback, head(no_permission_code, "没有访问权限"));
  }
  int position = 0;
  int asked = 0;
  if (!whole_number(find_value(query, "start"), position) ||
      !whole_number(find_value(query, "num"), asked)) {
    return script_reply(callback, head(bad_request_code, "参数错误"));
  }
  const int total = state.options.guestbook;
  const int rows = rows_served(state.faults_of(ListSource::guestbook), position, asked, total);
  const GuestbookGenerator generator = state.guestbook_generator();
  nlohmann::ordered_json messages = nlohmann::ordered_json::array();
  for (int i = position; i < position + rows; ++i) {
    messages.push_back(guestbook_row(generator.message(i)));
  }
  nlohmann::ordered_json body = head(0, "");
  body["data"] = {{"total", total}, {"commentList", std::move(messages)}};
  return script_reply(callback, body);
}

}  // namespace fakeqzone
