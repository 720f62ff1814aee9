// The QR login exchange of the double: the code picture, the state poll and the
// signature check.
#include <string>

#include "fakeqzone/fake_state.h"
#include "fakeqzone/pictures.h"

namespace fakeqzone {

namespace {

constexpr char script_type[] = "application/javascript; charset=utf-8";

// Local to this file, so changes here affect the login keys but not the generated feed.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Deterministic key-like text of the service's alphabet, "*" and "-" included.
std::string key_text(std::uint32_t seed, std::uint64_t salt, std::size_t length) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-_";
  std::string out;
  std::uint64_t x = mix((std::uint64_t{seed} << 32) ^ salt);
  for (std::size_t i = 0; i < length; ++i) {
    x = mix(x + i);
    // The subtraction leaves out the terminating zero of the array, so the choice is among the 65
    // visible characters.
    out.push_back(alphabet[x % (sizeof alphabet - 1)]);
  }
  return out;
}

// Nothing is escaped here, so an argument containing an apostrophe would end its quoted string
// early.
std::string ptui_cb(const std::string& code, const std::string& url, const std::string& text,
                    const std::string& nick) {
  return "ptuiCB('" + code + "','0','" + url + "','0','" + text + "', '" + nick + "')\r\n";
}

// Used both for the poll's "s_url" and for the redirect of the signature check, so the two name
// the same page.
std::string login_success_address(const loomhaven::Endpoints& e) {
  return e.login_success + "/qzone/v5/loginsucc.html?para=izone";
}

std::string encoded_login_success(const loomhaven::Endpoints& e) {
  std::string out;
  for (const char c : login_success_address(e)) {
    switch (c) {
      case ':':
        out += "%3A";
        break;
      case '/':
        out += "%2F";
        break;
      case '?':
        out += "%3F";
        break;
      case '=':
        out += "%3D";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Polls count from 1. With success_after 3, polls 1 and 2 are waiting, poll 3 is scanning and poll
// 4 is final; with 0 the first poll is already final.
QrState state_at_poll(int poll, int success_after, QrState final_state) {
  if (poll > success_after) return final_state;
  return poll <= (success_after + 1) / 2 ? QrState::waiting : QrState::scanning;
}

}  // namespace

// Computed from the seed alone, so it is the same after each login and can be worked out again
// whenever a request has to be checked.
std::string FakeState::p_skey() const { return key_text(options.seed, 0x5053, 44); }

std::string FakeState::skey() const { return "@" + key_text(options.seed, 0x534B, 9); }

Reply answer_qr_show(FakeState& state) {
  int number = 0;
  std::string qrsig;
  {
    const std::lock_guard lock{state.mutex};
    number = ++state.qr_fetches;
    // The fetch number is part of the salt, which gives a new code its own "qrsig". Earlier codes
    // stay in the map and can still be polled.
    qrsig = key_text(state.options.seed, 0x5152000000ull + static_cast<std::uint64_t>(number), 64);
    state.codes[qrsig] = FakeState::Code{number, 0};
  }
  Reply reply;
  reply.headers = {{"Content-Type", "image/png"},
                   {"Set-Cookie", "qrsig=" + qrsig + "; PATH=/; DOMAIN=ptlogin2.qq.com;"}};
  // Drawn after the lock is released, since it needs only the local number; other requests need
  // not wait for the picture.
  reply.body = qr_code_png("fakeqzone login code " + std::to_string(number));
  return reply;
}

Reply answer_qr_poll(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const auto cookie = request.cookies.find("qrsig");
  const std::string* token = find_value(query, "ptqrtoken");
  const std::lock_guard lock{state.mutex};
  const auto code =
      cookie == request.cookies.end() ? state.codes.end() : state.codes.find(cookie->second);
  // The first test also covers a missing cookie, so cookie->second is read only when the cookie
  // exists. A poll rejected here does not count towards the code's progress.
  if (code == state.codes.end() || token == nullptr ||
      *token != std::to_string(ptqr_token(cookie->second))) {
    return text_reply(200, script_type, ptui_cb("7", "", "提交参数错误，请检查。(1552531575)", ""));
  }
  // Counts before asking, so the first accepted poll is number 1. The options are read at each
  // poll, so a change also applies to codes already handed out.
  const QrState now =
      state_at_poll(++code->second.polls, state.options.qr_success_after, state.options.qr_final);
  switch (now) {
    case QrState::waiting:
      return text_reply(200, script_type, ptui_cb("66", "", "二维码未失效。(3203647232)", ""));
    case QrState::scanning:
      return text_reply(200, script_type, ptui_cb("67", "", "二维码认证中。(1006867526)", ""));
    case QrState::expired:
      return text_reply(200, script_type, ptui_cb("65", "", "二维码已失效。(4171256442)", ""));
    case QrState::refused:
      return text_reply(200, script_type,
                        ptui_cb("68", "", "本次登录已被拒绝，请重新扫码。(2453641170)", ""));
    case QrState::success:
      break;
  }

  // The lookup creates an empty entry on the first success, which is then filled. Later polls of
  // the same code get the same signature, and answer_check_sig() searches these entries.
  std::string& sigx = state.ptsigx_of[cookie->second];
  if (sigx.empty()) sigx = key_text(state.options.seed, 0x5347000000ull + code->second.number, 96);
  const loomhaven::Endpoints& e = state.endpoints;
  std::string url = e.check_sig + "/check_sig?pttype=1&uin=" + state.plain_account() +
                    "&service=ptqrlogin&nodirect=0";
  // With the switch off, the signature is still recorded and only missing from the address.
  if (state.poll_has_ptsigx) url += "&ptsigx=" + sigx;
  url += "&s_url=" + encoded_login_success(e) +
         "&f_url=&ptlang=2052&ptredirect=100&aid=549000912&daid=5&j_later=0&low_login_hour=0"
         "&regmaster=0&pt_login_type=3&pt_aid=0&pt_aaid=16&pt_light=0&pt_3rd_aid=0";
  Reply reply = text_reply(200, script_type, ptui_cb("0", url, "登录成功！", state.options.nick));
  const std::string& uin = state.options.account_uin;
  if (state.poll_sets_uin) {
    reply.headers.emplace_back("Set-Cookie", "uin=" + uin + "; PATH=/; DOMAIN=qq.com;");
  }
  reply.headers.emplace_back("Set-Cookie", "superuin=" + uin + "; PATH=/; DOMAIN=ptlogin2.qq.com;");
  reply.headers.emplace_back("Set-Cookie", "superkey=" + key_text(state.options.seed, 0x5355, 44) +
                                               "; PATH=/; DOMAIN=ptlogin2.qq.com; HttpOnly;");
  // An empty value with an expiry in the past tells the client to delete this cookie, not to store
  // it.
  reply.headers.emplace_back("Set-Cookie",
                             "pt_recent_uins=; EXPIRES=Thu, 01-Jan-1970 00:00:00 "
                             "GMT; PATH=/; DOMAIN=ptlogin2.qq.com;");
  return reply;
}

Reply answer_check_sig(FakeState& state, const RecordedRequest& request) {
  const Pairs query = parse_query(request.query);
  const std::string* sigx = find_value(query, "ptsigx");
  const std::string* uin = find_value(query, "uin");
  const std::lock_guard lock{state.mutex};
  bool issued = false;
  // A match with any issued signature counts, whichever code it came from, and the signature is
  // not used up. Before the first successful poll the map is empty and nothing matches.
  for (const auto& [qrsig, value] : state.ptsigx_of) issued = issued || (sigx && *sigx == value);
  if (!issued || uin == nullptr || *uin != state.options.account_uin) {
    return text_reply(200, "text/html; charset=utf-8", "<html><body>参数错误</body></html>");
  }
  const std::string& account = state.options.account_uin;
  Reply reply;
  reply.status = 302;
  // The cookies travel with the redirect itself, so a client has to take them from this answer and
  // not from the page it leads to.
  reply.headers.emplace_back("Location", login_success_address(state.endpoints));
  reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  // With the switch off, the redirect and the other cookies still come, so only the absence of
  // "p_skey" shows the failure.
  if (state.check_sig_sets_p_skey) {
    reply.headers.emplace_back("Set-Cookie",
                               "p_skey=" + state.p_skey() + "; PATH=/; DOMAIN=qzone.qq.com;");
  }
  reply.headers.emplace_back("Set-Cookie", "uin=" + account + "; PATH=/; DOMAIN=qq.com;");
  reply.headers.emplace_back("Set-Cookie", "skey=" + state.skey() + "; PATH=/; DOMAIN=qq.com;");
  reply.headers.emplace_back("Set-Cookie", "p_uin=" + account + "; PATH=/; DOMAIN=qzone.qq.com;");
  // The service sets some names once per domain; the values agree.
  reply.headers.emplace_back("Set-Cookie", "uin=" + account + "; PATH=/; DOMAIN=qzone.qq.com;");
  return reply;
}

}  // namespace fakeqzone
