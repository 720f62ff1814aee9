/*
 * Turns a cookie map into one JSON string and back, giving none for a damaged entry.
 */
#include "desktop/kept_logins.h"

#include <nlohmann/json.hpp>

namespace loomhaven::desktop {

std::string cookies_to_secret(const CookieMap& cookies) { return nlohmann::json(cookies).dump(); }

std::optional<CookieMap> cookies_from_secret(const std::string& secret) {
  // With exceptions off, bad JSON gives a discarded value, which fails the object test below.
  const nlohmann::json parsed = nlohmann::json::parse(secret, nullptr, false);
  if (!parsed.is_object() || parsed.empty()) return std::nullopt;
  CookieMap cookies;
  for (const auto& [name, value] : parsed.items()) {
    // One non-string value rejects the whole entry, so no partial login comes back.
    if (!value.is_string()) return std::nullopt;
    cookies.emplace(name, value.get<std::string>());
  }
  return cookies;
}

}  // namespace loomhaven::desktop
