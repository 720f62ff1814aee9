/*
 * Composes the addresses of the QR login exchanges and picks the signature out of a poll answer.
 * The poll address takes the token and the time, and the value find_ptsigx returns goes into
 * check_sig_url for the last step.
 */
#include "service/qr_login_addresses.h"

#include <array>
#include <charconv>
#include <system_error>

#include "service/url_encoding.h"

namespace loomhaven {

namespace {

constexpr std::string_view app_id = "549000912";

}  // namespace

// Encoded as a whole because it travels as a single query value, u1 in the poll and s_url in the
// signature check.
std::string encoded_login_success(const Endpoints& endpoints) {
  return percent_encode(endpoints.login_success + "/qzone/v5/loginsucc.html?para=izone");
}

std::string poll_time_text(double unix_seconds) {
  // Fixed notation: the shortest general form would print a whole second as "1.7e+09".
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), unix_seconds,
                                    std::chars_format::fixed);
  std::string text = result.ec == std::errc{} ? std::string(buffer.data(), result.ptr) : "0";
  // The shortest fixed form of a whole number has no point, so 1700000000 becomes "1700000000.0",
  // while 1700000000.25 stays as it is. A failed conversion gives "0.0".
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string qr_picture_url(const Endpoints& endpoints) {
  return endpoints.qr_login +
         "/ptqrshow?appid=549000912&e=2&l=M&s=3&d=72&v=4&t=0.8692955245720428&daid=5&pt_3rd_aid=0";
}

std::string qr_poll_url(const Endpoints& endpoints, std::uint32_t token, double unix_seconds) {
  std::string url = endpoints.qr_login + "/ptqrlogin?";
  url += "u1=" + encoded_login_success(endpoints);
  url += "&ptqrtoken=" + std::to_string(token);
  url += "&ptredirect=0&h=1&t=1&g=1&from_ui=1&ptlang=2052";
  url += "&action=0-0-" + poll_time_text(unix_seconds);
  url += "&js_ver=20032614&js_type=1&login_sig=&pt_uistyle=40";
  url += "&aid=" + std::string{app_id} + "&daid=5&";
  return url;
}

std::string check_sig_url(const Endpoints& endpoints, std::string_view uin, std::string_view sigx) {
  std::string url = endpoints.check_sig + "/check_sig?pttype=1";
  url += "&uin=" + std::string{uin};
  url += "&service=ptqrlogin&nodirect=0";
  // Inserted just as find_ptsigx cut it from the answer; percent-encoding it here would alter any
  // escapes it already holds.
  url += "&ptsigx=" + std::string{sigx};
  url += "&s_url=" + encoded_login_success(endpoints);
  url += "&f_url=&ptlang=2052&ptredirect=100";
  url += "&aid=" + std::string{app_id};
  url +=
      "&daid=5&j_later=0&low_login_hour=0&regmaster=0&pt_login_type=3&pt_aid=0&pt_aaid=16"
      "&pt_light=0&pt_3rd_aid=0";
  return url;
}

std::optional<std::string> find_ptsigx(std::string_view text) {
  static constexpr std::string_view key = "ptsigx=";
  // A value counts only if "&" closes it before the line ends; otherwise the search goes on to the
  // next key. From "ptsigx=ab", a line break and "ptsigx=cd&x" it returns "cd". A key followed
  // directly by "&" gives an empty string, not nothing.
  for (auto at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    const auto value_start = at + key.size();
    const auto end = text.find_first_of("&\n", value_start);
    if (end != std::string_view::npos && text[end] == '&') {
      return std::string{text.substr(value_start, end - value_start)};
    }
  }
  return std::nullopt;
}

}  // namespace loomhaven
