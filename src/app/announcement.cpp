/*
 * Fetches the announcement as valid UTF-8, with a fixed text in place of a failed request, and
 * decides which link addresses count as web links.
 */
#include "app/announcement.h"

#include <cctype>
#include <exception>

#include "model/utf8.h"
#include "service/request_limits.h"

namespace loomhaven {

std::string fetch_announcement(HttpClient& http, const Endpoints& endpoints) {
  try {
    HttpRequest request =
        limited_request(endpoints.announcement, default_limits(RequestKind::announcement), nullptr);
    request.follow_redirects = true;
    return utf8::sanitize(http.get(request).body);
  } catch (const std::exception&) {
    return std::string{announcement_fallback};
  }
}

bool is_web_link(std::string_view address) {
  std::string lower;
  for (char c : address.substr(0, 8)) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::string_view prefix = lower;
  std::string_view rest;
  if (prefix.starts_with("https://")) {
    rest = address.substr(8);
  } else if (prefix.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // A host must follow, and nothing in the address may break out of it.
  if (rest.empty() || rest.front() == '/') return false;
  for (char c : address) {
    // Unsigned, so that bytes of non-ASCII characters count as 0x80 and above, not as negative
    // values that the test would refuse.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace loomhaven
