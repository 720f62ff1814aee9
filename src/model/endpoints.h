// Where every request goes: the service's hosts and the outside resources.
// Built from the settings of the build; tests and the fake service build their own.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven {

struct Endpoints {
  // Origins are "scheme://host[:port]" without a trailing slash.
  std::string qr_login;       // "/ptqrshow", "/ptqrlogin"
  std::string check_sig;      // "/check_sig"
  std::string login_success;  // only ever sent, encoded, as a query value
  std::string profile_proxy;  // "/proxy/domain/{profile_service_host}/..."
  std::string feed;           // "/proxy/domain/{feed_service_host}/..."
  std::string avatar;         // "/g?b=qq&nk={uin}&s=100"
  std::string web;            // "/{uin}/"
  // Host names that stand inside the proxy paths, not addresses of their own.
  std::string profile_service_host;
  std::string feed_service_host;
  std::string post_service_host;       // the owner's post list, behind the feed host
  std::string guestbook_service_host;  // the guestbook, behind the feed host
  // Whole addresses of outside resources.
  std::string quote;               // "https://v1.hitokoto.cn/"
  std::string placeholder_avatar;  // ".../50"
  std::string announcement;
  std::string logo;
  std::string author_page;
  std::string loading_animation;

  // The settings of this build, with LOOMHAVEN_SERVICE_ORIGIN applied when set.
  static const Endpoints& from_build();
  // The production table with every address moved to one origin, path and query kept.
  static Endpoints all_at(std::string_view origin);

  // The feed host's name ("user.qzone.qq.com", or "127.0.0.1:port"): the "authority" header.
  std::string feed_host_name() const;
  // The feed page's address without its query: what the feed's own addresses are read
  // against.
  std::string feed_page() const;
  // The owner's post list, one post whole, and the guestbook, on the feed host; without
  // their queries.
  std::string post_list_page() const;
  std::string post_detail_page() const;
  std::string guestbook_page() const;
  std::string avatar_url(std::string_view uin) const;
  std::string space_link(std::string_view uin) const;
};

// "https://a.b:8/x?y" -> "https://a.b:8"; a text without "://" comes back unchanged.
std::string origin_of(std::string_view address);
// Replaces the origin of an address by another, keeping the path and query.
std::string with_origin(std::string_view address, std::string_view origin);

// A picture address as a browser reads it on the page at `base` (an absolute http(s)
// address): "//host/p" takes the page's scheme, "/p" its origin, "p" its folder. An
// address with a scheme of its own, an empty one, or any address when `base` has no
// scheme, comes back unchanged.
std::string resolve_against(std::string_view address, std::string_view base);

}  // namespace loomhaven
