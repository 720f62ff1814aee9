#include "service/qr_login.h"

#include <array>
#include <string_view>
#include <utility>

#include "model/utf8.h"
#include "service/base64.h"
#include "service/browser_headers.h"
#include "service/qr_login_addresses.h"

namespace loomhaven {

namespace {

struct Phrase {
  std::string_view in_answer;
  QrState state;
};

// The first phrase found decides, in this order: an answer that still says the code is
// valid is not a login, whatever else it says.
constexpr std::array<Phrase, 5> phrases{{
    {"二维码未失效", QrState::waiting},
    {"二维码认证中", QrState::scanning},
    {"二维码已失效", QrState::expired},
    {"本次登录已被拒绝", QrState::refused},
    {"登录成功", QrState::logged_in},
}};

// The state the answer names, read as the table says.
std::optional<QrState> state_named_in(std::string_view text) {
  // An answer with none of the phrases gives nothing, and the poll then leaves the view's state as
  // it was.
  for (const Phrase& phrase : phrases) {
    if (text.find(phrase.in_answer) != std::string_view::npos) return phrase.state;
  }
  return std::nullopt;
}

void report(ServiceContext& ctx, std::string_view prefix, std::string_view failure) {
  std::string message{prefix};
  message += failure;
  ctx.status.log(message, status::error);
}

// What the poll answer gives for the signature check; throws with the poll's failure.
struct PollLogin {
  std::string uin;
  std::string sigx;
  CookieMap cookies;
};

PollLogin read_poll_login(HttpResponse& answer, std::string_view text) {
  const auto uin = answer.cookies.find("uin");
  if (uin == answer.cookies.end()) throw std::runtime_error("登录响应没有设置 uin");
  auto sigx = find_ptsigx(text);
  if (!sigx) throw std::runtime_error("登录响应中没有 ptsigx");
  // Braced initialisers are evaluated left to right, so uin is copied before the map its iterator
  // points into is moved away.
  return PollLogin{uin->second, std::move(*sigx), std::move(answer.cookies)};
}

enum class Completion { completed, by_another_poll, failed };

// Sends the signature check and stores its cookies.
Completion complete_login(ServiceContext& ctx, const std::string& qrsig, PollLogin login) {
  // Polls may overlap, so the code is claimed before the signature check is sent. The catch below
  // gives the claim back, which lets a later poll try again after a failure.
  if (ctx.session.has_user_cookies() || !ctx.session.claim_login_completion(qrsig)) {
    return Completion::by_another_poll;  // completed already, or being completed
  }
  try {
    HttpRequest request = service_request(ctx, RequestKind::signature_check,
                                          check_sig_url(ctx.endpoints, login.uin, login.sigx));
    request.cookies = std::move(login.cookies);
    // The login cookies are read from this very answer, so a redirect it carries is not followed.
    request.follow_redirects = false;
    CookieMap stored = ctx.http.get(request).cookies;
    // login_keys_of needs both names for later requests. Checking here keeps an incomplete map out
    // of the session; when both are absent, uin is the one reported.
    if (!stored.contains("uin") || !stored.contains("p_skey")) {
      throw std::runtime_error(stored.contains("uin") ? "登录凭据不完整：没有 p_skey"
                                                      : "登录凭据不完整：没有 uin");
    }
    const std::string uin = stored.at("uin");
    // A second guard after the request: if the session does not accept this map, the login counts
    // as another poll's and no welcome is logged.
    if (!ctx.session.store_user_cookies_once(std::move(stored))) return Completion::by_another_poll;
    ctx.status.log("登录成功,欢迎您，" + uin, status::success);
    return Completion::completed;
  } catch (const std::exception& e) {
    // Done on cancellation too; only the report is left out then.
    ctx.session.release_login_completion(qrsig);
    if (!ctx.cancel.cancelled()) report(ctx, "登录过程问题：", e.what());
    return Completion::failed;
  }
}

}  // namespace

std::optional<std::string> fetch_qr_code(ServiceContext& ctx) {
  if (ctx.cancel.cancelled()) return std::nullopt;
  try {
    const HttpResponse answer =
        ctx.http.get(service_request(ctx, RequestKind::qr_picture, qr_picture_url(ctx.endpoints)));
    if (answer.status >= 400) {
      throw std::runtime_error("服务器返回状态 " + std::to_string(answer.status));
    }
    std::string picture = base64_encode(answer.body);
    const auto qrsig = answer.cookies.find("qrsig");
    if (qrsig != answer.cookies.end()) {
      ctx.session.set_qrsig(qrsig->second);
    } else {
      ctx.session.clear_qrsig();
    }
    return picture;
  } catch (const std::exception& e) {
    if (!ctx.cancel.cancelled()) report(ctx, "二维码获取问题：", e.what());
    return std::nullopt;
  }
}

QrPoll update_qr_code_status(ServiceContext& ctx, QrStatusView& view) {
  QrPoll poll;
  if (ctx.cancel.cancelled()) return poll;
  // One copy serves the whole poll, so a refresh meanwhile does not change which code is asked
  // about, claimed or released.
  const auto qrsig = ctx.session.qrsig();
  if (!qrsig) {
    // Without a code there is nothing to ask about; the next successful refresh gives one.
    report(ctx, "二维码状态问题：", "没有可用的二维码，请刷新二维码");
    poll.failed = true;
    return poll;
  }

  PollLogin login;
  try {
    HttpRequest request =
        service_request(ctx, RequestKind::qr_poll,
                        qr_poll_url(ctx.endpoints, ptqrToken(*qrsig), ctx.clock.unix_seconds()));
    request.cookies = CookieMap{{"qrsig", *qrsig}};
    HttpResponse answer = ctx.http.get(request);
    const std::string text = utf8::sanitize(answer.body);

    poll.state = state_named_in(text);
    if (poll.state) view.set_state(*poll.state);
    // An empty state also differs from logged_in, so an answer naming no state ends here, neither
    // failed nor completed.
    if (poll.state != QrState::logged_in) {
      view.refresh();
      return poll;
    }
    // Reads uin from the answer's cookies and ptsigx from its text; if either is missing, the poll
    // fails before a signature check is sent.
    login = read_poll_login(answer, text);
  } catch (const std::exception& e) {
    if (!ctx.cancel.cancelled()) report(ctx, "二维码状态问题：", e.what());
    poll.failed = true;
    return poll;
  }
  const Completion completion = complete_login(ctx, *qrsig, std::move(login));
  // When another poll has the login, both flags stay false, so on_login in run_login_poller is not
  // called for it a second time.
  poll.login_completed = completion == Completion::completed;
  poll.failed = completion == Completion::failed;
  return poll;
}

}  // namespace loomhaven
