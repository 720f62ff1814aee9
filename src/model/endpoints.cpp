#include "model/endpoints.h"

#include <cctype>

#include "loomhaven/build_settings.h"

namespace loomhaven {

namespace {

Endpoints production() {
  Endpoints e;
  e.qr_login = build::qr_login_origin;
  e.check_sig = build::check_sig_origin;
  e.login_success = build::login_success_origin;
  e.profile_proxy = build::profile_proxy_origin;
  e.feed = build::feed_origin;
  e.avatar = build::avatar_origin;
  e.web = build::web_origin;
  e.profile_service_host = build::profile_service_host;
  e.feed_service_host = build::feed_service_host;
  e.post_service_host = build::post_service_host;
  e.guestbook_service_host = build::guestbook_service_host;
  e.quote = build::quote_url;
  e.placeholder_avatar = build::placeholder_avatar_url;
  const std::string project{build::project_origin};
  e.announcement = project + "/announcement.md";
  e.logo = project + "/logo.png";
  e.author_page = project + "/";
  e.loading_animation = project + "/loading.gif";
  return e;
}

// The two service host names stay as they are: they are part of the proxy paths, so a request
// still names the host it is meant for after the move.
Endpoints moved_to(Endpoints e, std::string_view origin) {
  const std::string o{origin};
  for (std::string* addr : {&e.qr_login, &e.check_sig, &e.login_success, &e.profile_proxy, &e.feed,
                            &e.avatar, &e.web}) {
    *addr = o;
  }
  for (std::string* addr : {&e.quote, &e.placeholder_avatar, &e.announcement, &e.logo,
                            &e.author_page, &e.loading_animation}) {
    *addr = with_origin(*addr, o);
  }
  return e;
}

std::string_view without_trailing_slash(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string origin_of(std::string_view address) {
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return std::string{address};
  // The search starts after "://", or its own slashes would end the origin. With no path,
  // path_start is npos and substr takes the whole text.
  const auto path_start = address.find_first_of("/?#", scheme_end + 3);
  return std::string{address.substr(0, path_start)};
}

std::string with_origin(std::string_view address, std::string_view origin) {
  const std::string old = origin_of(address);
  std::string rest{address.substr(old.size())};
  if (rest.empty()) rest = "/";
  return std::string{without_trailing_slash(origin)} + rest;
}

std::string resolve_against(std::string_view address, std::string_view base) {
  const auto base_scheme = base.find("://");
  if (address.empty() || base_scheme == std::string_view::npos) return std::string{address};
  // A scheme of its own: letters, digits, "+", "-", "." before the first ":".
  const auto colon = address.find(':');
  // The colon must come before any "/", "?" or "#", so "a/b:c" is still relative. When none of
  // them occurs, npos compares greater than the colon and the test holds.
  if (colon != std::string_view::npos && colon > 0 && address.find_first_of("/?#") > colon &&
      std::isalpha(static_cast<unsigned char>(address[0])) != 0) {
    return std::string{address};
  }
  if (address.starts_with("//")) return std::string{base.substr(0, base_scheme + 1)} += address;
  const std::string origin = origin_of(base);
  if (address.starts_with("/")) return origin + std::string{address};
  // Relative to the page's folder: the base's path up to its last "/", without query.
  std::string_view path = base.substr(origin.size());
  path = path.substr(0, path.find_first_of("?#"));
  path = path.substr(0, path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  return origin + (path.empty() ? std::string{"/"} : std::string{path}) + std::string{address};
}

const Endpoints& Endpoints::from_build() {
  // Built on the first call and kept for the whole run, so the reference may be held.
  static const Endpoints endpoints =
      build::service_origin.empty() ? production() : moved_to(production(), build::service_origin);
  return endpoints;
}

Endpoints Endpoints::all_at(std::string_view origin) {
  return moved_to(production(), without_trailing_slash(origin));
}

std::string Endpoints::feed_host_name() const {
  const auto scheme_end = feed.find("://");
  return scheme_end == std::string::npos ? feed : feed.substr(scheme_end + 3);
}

std::string Endpoints::feed_page() const {
  return feed + "/proxy/domain/" + feed_service_host + "/cgi-bin/feeds/feeds2_html_pav_all";
}

std::string Endpoints::post_list_page() const {
  return feed + "/proxy/domain/" + post_service_host + "/cgi-bin/emotion_cgi_msglist_v6";
}

std::string Endpoints::post_detail_page() const {
  return feed + "/proxy/domain/" + post_service_host + "/cgi-bin/emotion_cgi_msgdetail_v6";
}

std::string Endpoints::guestbook_page() const {
  return feed + "/proxy/domain/" + guestbook_service_host + "/cgi-bin/new/get_msgb";
}

std::string Endpoints::avatar_url(std::string_view uin) const {
  return avatar + "/g?b=qq&nk=" + std::string{uin} + "&s=100";
}

std::string Endpoints::space_link(std::string_view uin) const {
  return web + "/" + std::string{uin} + "/";
}

}  // namespace loomhaven
