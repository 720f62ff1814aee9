// The two endpoints behind a login: the profile (GBK text) and the feed (script text of
// generated items), with the feed's scripted misbehaviours; and the login check that the
// owner's lists share with them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <string>

#include "fakeqzone/fake_state.h"
#include "fakeqzone/feed_generator.h"

namespace fakeqzone {

namespace {

// Each answer function parses the query, then holds the state's mutex until its reply is built,
// because the settings it reads can be changed from a test meanwhile. Both refuse a caller whose
// cookies and tokens do not fit the account. The feed builds its normal answer first and lets a
// scripted fault alter it last, so a fault can fall on a refusal as well as on a page of items.
constexpr char feed_type[] = "application/javascript; charset=utf-8";

// The code the service answers a caller that is not logged in (no login, the tokens of
// another, or a login that has expired) with, on the profile and on the feed alike: status
// 200, no "nick", no items. The client recognises an expired login by this number.
constexpr int logged_out_code = -3000;

// The keys are unquoted here, which makes this script text and not JSON; the profile's refusal
// does quote them.
std::string feed_refusal() {
  return "_Callback({code:" + std::to_string(logged_out_code) +
         ",subcode:-4001,message:\"请先登录空间\",default:0,data:{}});";
}

std::string profile_refusal() {
  return "_Callback({\"code\":" + std::to_string(logged_out_code) +
         ",\"message\":\"请先登录\"});\n";
}

// Some faults replace the reply, some swap its headers or empty its body, and the rest only change
// how it is delivered.
void apply_fault(Reply& reply, FeedFault fault, std::chrono::milliseconds delay) {
  switch (fault) {
    case FeedFault::none:
      break;
    case FeedFault::status_500:
      reply =
          text_reply(500, "text/html; charset=utf-8", "<html><body>500 服务器错误</body></html>");
      break;
    case FeedFault::status_404:
      reply =
          text_reply(404, "text/html; charset=utf-8", "<html><body>404 Not Found</body></html>");
      break;
    case FeedFault::charset_gbk:
      // Only the label changes; the body keeps its bytes, so header and text can disagree.
      reply.headers = {{"Content-Type", "application/javascript; charset=gbk"}};
      break;
    case FeedFault::charset_utf8_without_hyphen:
      reply.headers = {{"Content-Type", "application/javascript; charset=utf8"}};
      break;
    case FeedFault::no_charset:
      reply.headers = {{"Content-Type", "application/javascript"}};
      break;
    case FeedFault::empty_text:
      reply.body.clear();
      break;
    case FeedFault::slow_headers:
      reply.delivery = Delivery::slow_headers;
      break;
    case FeedFault::stall_body:
      reply.delivery = Delivery::stall_body;
      break;
    case FeedFault::reset:
      reply.delivery = Delivery::reset;
      break;
    case FeedFault::cut_short:
      reply.delivery = Delivery::cut_short;
      break;
  }
  // Set after the switch because some cases replace the whole reply. It also applies without any
  // fault.
  reply.delay = delay;
}

}  // namespace

// Whether the cookies and tokens are those of the account, as the service checks them.
bool logged_in(const FakeState& state, const RecordedRequest& request, const Pairs& query,
               std::size_t g_tk_count) {
  const auto p_skey = request.cookies.find("p_skey");
  const auto uin = request.cookies.find("uin");
  if (p_skey == request.cookies.end() || uin == request.cookies.end()) return false;
  // The cookie is reduced by plain_uin before the comparison, while the uin in the query must
  // already be in the plain form.
  if (plain_uin(uin->second) != state.plain_account()) return false;
  const std::string* uin_value = find_value(query, "uin");
  if (uin_value == nullptr || *uin_value != state.plain_account()) return false;
  // The expected token is computed from the p_skey the caller sent, so cookie and token have to
  // belong together.
  const std::string expected = std::to_string(bkn(p_skey->second));
  std::size_t seen = 0;
  for (const auto& [key, value] : query) {
    if (key != "g_tk") continue;
    if (value != expected) return false;
    ++seen;
  }
  // The number of tokens counts too: the profile expects one g_tk and the feed two, so a missing
  // or an extra one is refused even if the others match.
  return seen == g_tk_count;
}

// from_chars must use up the whole text, so "10x", "+5" and " 5" fail, as do an empty or absent
// value and one too large for int. A negative number is written to out before it is refused, so
// out has a meaning only on true.
bool whole_number(const std::string* text, int& out) {
  if (text == nullptr || text->empty()) return false;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), out);
  return error == std::errc{} && end == text->data() + text->size() && out >= 0;
}

Reply text_reply(int status, std::string content_type, std::string body) {
  Reply reply;
  reply.status = status;
  reply.headers.emplace_back("Content-Type", std::move(content_type));
  reply.body = std::move(body);
  return reply;
}

Reply answer_profile(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::lock_guard lock{state.mutex};
  constexpr char gbk_type[] = "text/html; charset=gbk";
  // A body set by the test goes out as raw bytes, ahead of the login check and without conversion
  // to GBK.
  if (state.profile_body) return text_reply(200, gbk_type, *state.profile_body);
  if (state.logged_out() || !logged_in(state, request, query, 1)) {
    return text_reply(200, gbk_type, to_gbk(profile_refusal()));
  }
  // ordered_json keeps the keys in the order they are added.
  nlohmann::ordered_json data;
  data["nick"] = state.options.nick;
  data["uin"] = state.plain_account();
  data["vip"] = 0;
  data["level"] = 3;
  nlohmann::ordered_json body;
  body["code"] = 0;
  body["data"] = std::move(data);
  return text_reply(200, gbk_type, to_gbk("_Callback(" + body.dump() + ");\n"));
}

Reply answer_feed(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::lock_guard lock{state.mutex};
  FeedFault fault = FeedFault::none;
  if (state.feed_fault != FeedFault::none && state.feed_fault_times != 0) {
    fault = state.feed_fault;
    if (state.feed_fault_times > 0) --state.feed_fault_times;
  }

  const bool expired = state.logged_out();
  state.count_request_towards_expiry();

  Reply reply;
  int offset = 0;
  int count = 0;
  if (state.busy_now()) {
    reply = text_reply(503, "text/html; charset=utf-8", "<html><body>503 服务繁忙</body></html>");
  } else if (expired || !logged_in(state, request, query, 2)) {
    reply = text_reply(200, feed_type, feed_refusal());
  } else if (!whole_number(find_value(query, "offset"), offset) ||
             !whole_number(find_value(query, "count"), count)) {
    reply =
        text_reply(200, feed_type, "_Callback({code:-1,subcode:0,message:\"参数错误\",data:{}});");
  } else {
    const FeedGenerator generator = state.generator();
    const std::vector<int> shown = state.feed_window(offset, count);
    const int end = std::min(offset, state.feed_length()) + static_cast<int>(shown.size());
    reply = text_reply(200, feed_type, generator.page_of(shown, end, end < state.feed_length()));
  }
  apply_fault(reply, fault, state.fault_delay);
  if (state.remember_feed_answers) state.feed_answers.push_back({reply.status, reply.body});
  return reply;
}

}  // namespace fakeqzone
