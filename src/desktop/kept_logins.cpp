#include "desktop/kept_logins.h"

#include <nlohmann/json.hpp>

#include "model/secret_memory.h"

namespace loomhaven::desktop {

std::string cookies_to_secret(const CookieMap& cookies) { return nlohmann::json(cookies).dump(); }

namespace {

// The parsed copy of a kept login goes as the cookie map's copies do: wiped.
class WipedJson {
 public:
  explicit WipedJson(nlohmann::json value) : value_(std::move(value)) {}
  WipedJson(const WipedJson&) = delete;
  WipedJson& operator=(const WipedJson&) = delete;
  ~WipedJson() {
    if (!value_.is_object()) return;
    for (auto& entry : value_.items()) {
      if (entry.value().is_string()) wipe(entry.value().get_ref<std::string&>());
    }
  }
  const nlohmann::json& get() const { return value_; }

 private:
  nlohmann::json value_;
};

}  // namespace

std::optional<CookieMap> cookies_from_secret(const std::string& secret) {
  const WipedJson parsed(nlohmann::json::parse(secret, nullptr, false));
  if (!parsed.get().is_object() || parsed.get().empty()) return std::nullopt;
  CookieMap cookies;
  for (const auto& [name, value] : parsed.get().items()) {
    if (!value.is_string()) return std::nullopt;
    cookies.emplace(name, value.get_ref<const std::string&>());
  }
  return cookies;
}

}  // namespace loomhaven::desktop
