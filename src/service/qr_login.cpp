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
  std::string_view status_text;
};

// The first phrase found decides, in this order: an answer that still says the code is
// valid is not a login, whatever else it says.
constexpr std::array<Phrase, 5> phrases{{
    {"二维码未失效", "二维码状态：未失效"},
    {"二维码认证中", "二维码状态：认证中"},
    {"二维码已失效", "二维码状态：已失效"},
    {"本次登录已被拒绝", "二维码状态：已拒绝"},
    {"登录成功", "二维码状态：已登录"},
}};
constexpr std::size_t login_phrase = 4;

HttpRequest plain_request(const ServiceContext& ctx, std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.connect_timeout = ctx.connect_timeout;
  request.read_timeout = ctx.read_timeout;
  request.cancel = &ctx.cancel;
  return request;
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
  return PollLogin{uin->second, std::move(*sigx), std::move(answer.cookies)};
}

// Sends the signature check and stores its cookies; true when this call stored them.
bool complete_login(ServiceContext& ctx, const std::string& qrsig, PollLogin login) {
  if (ctx.session.has_user_cookies() || !ctx.session.claim_login_completion(qrsig)) {
    return false;  // another poll completed, or is completing, this login
  }
  try {
    HttpRequest request = plain_request(ctx, check_sig_url(ctx.endpoints, login.uin, login.sigx));
    request.cookies = std::move(login.cookies);
    request.follow_redirects = false;
    CookieMap stored = ctx.http.get(request).cookies;
    if (!stored.contains("uin") || !stored.contains("p_skey")) {
      throw std::runtime_error(stored.contains("uin") ? "登录凭据不完整：没有 p_skey"
                                                      : "登录凭据不完整：没有 uin");
    }
    const std::string uin = stored.at("uin");
    if (!ctx.session.store_user_cookies_once(std::move(stored))) return false;
    ctx.status.log("登录成功,欢迎您，" + uin, status::success);
    return true;
  } catch (const std::exception& e) {
    ctx.session.release_login_completion(qrsig);
    if (!ctx.cancel.cancelled()) report(ctx, "登录过程问题：", e.what());
    return false;
  }
}

}  // namespace

std::optional<std::string> QR(ServiceContext& ctx) {
  if (ctx.cancel.cancelled()) return std::nullopt;
  try {
    const HttpResponse answer = ctx.http.get(plain_request(ctx, qr_picture_url(ctx.endpoints)));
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

bool update_qr_code_status(ServiceContext& ctx, QrStatusView& view) {
  if (ctx.cancel.cancelled()) return false;
  const auto qrsig = ctx.session.qrsig();
  if (!qrsig) {
    // Without a code there is nothing to ask about; the next successful refresh gives one.
    report(ctx, "二维码状态问题：", "没有可用的二维码，请刷新二维码");
    return false;
  }

  PollLogin login;
  try {
    HttpRequest request =
        plain_request(ctx, qr_poll_url(ctx.endpoints, ptqrToken(*qrsig), ctx.clock.unix_seconds()));
    request.cookies = CookieMap{{"qrsig", *qrsig}};
    HttpResponse answer = ctx.http.get(request);
    const std::string text = utf8::sanitize(answer.body);

    std::size_t found = phrases.size();
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      if (text.find(phrases[i].in_answer) != std::string::npos) {
        found = i;
        break;
      }
    }
    if (found < phrases.size()) view.set_status_text(std::string{phrases[found].status_text});
    if (found != login_phrase) {
      view.refresh();
      return false;
    }
    login = read_poll_login(answer, text);
  } catch (const std::exception& e) {
    if (!ctx.cancel.cancelled()) report(ctx, "二维码状态问题：", e.what());
    return false;
  }
  return complete_login(ctx, *qrsig, std::move(login));
}

}  // namespace loomhaven
