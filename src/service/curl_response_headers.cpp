/*
 * Keeps a response's header fields as name and value pairs in order of arrival and answers lookups
 * from that list. Lines must be fed in the order received, because a status line empties the list.
 * The charset lookup stands apart and works on a single header value.
 */
#include "service/curl_response_headers.h"

#include "model/ascii_text.h"

namespace loomhaven {

std::string charset_of(std::string_view content_type) {
  std::size_t pos = content_type.find(';');
  while (pos != std::string_view::npos) {
    const std::size_t next = content_type.find(';', pos + 1);
    const std::string_view param = trim_ascii_space(
        content_type.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
    // Advancing before the checks lets continue move on to the next parameter; otherwise a
    // non-matching one would loop forever.
    pos = next;
    const auto eq = param.find('=');
    if (eq == std::string_view::npos ||
        !equal_ignoring_ascii_case(trim_ascii_space(param.substr(0, eq)), "charset"))
      continue;
    std::string_view value = trim_ascii_space(param.substr(eq + 1));
    // The size check keeps a lone quote from serving as both opening and closing mark, which would
    // make size() - 2 wrap around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string{value};
  }
  return {};
}

void ResponseHeaders::add_raw_line(std::string_view line) {
  line = trim_ascii_space(line);
  if (line.substr(0, 5) == "HTTP/") {
    fields_.clear();
    return;
  }
  // Only the first colon splits, so a value may hold more of them. The blank line that ends the
  // headers has none and is dropped.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  fields_.emplace_back(std::string{trim_ascii_space(line.substr(0, colon))},
                       std::string{trim_ascii_space(line.substr(colon + 1))});
}

std::string ResponseHeaders::last(std::string_view name) const {
  // The last field of that name wins. (Not std::views::reverse: clang 14 cannot build it
  // over libstdc++ 12.)
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {  // NOLINT(modernize-loop-convert)
    if (equal_ignoring_ascii_case(it->first, name)) return it->second;
  }
  return {};
}

CookieMap ResponseHeaders::cookies() const {
  CookieMap out;
  for (const auto& [name, value] : fields_) {
    if (!equal_ignoring_ascii_case(name, "set-cookie")) continue;
    const std::string_view pair = std::string_view{value}.substr(0, value.find(';'));
    const auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view cookie_name = trim_ascii_space(pair.substr(0, eq));
    if (cookie_name.empty()) continue;
    // Assignment lets a later cookie replace an earlier one. Since the first '=' splits, "a=1=2;
    // Path=/" stores "1=2" under "a".
    out[std::string{cookie_name}] = std::string{trim_ascii_space(pair.substr(eq + 1))};
  }
  return out;
}

}  // namespace loomhaven
