/*
 * Writes an HTTP answer as a record's block and reads such a block back. The reader splits the
 * block at its first blank line, takes the status from the first line, then goes through the
 * headers, and gives up on the first thing that does not fit. The body it returns is a view into
 * the block passed in, so that block must outlive the result.
 */
#include "raw/http_block.h"

#include <array>
#include <utility>

#include "model/ascii_text.h"
#include "raw/warc_record.h"
#include "raw/warc_values.h"

namespace loomhaven::raw {

namespace {

constexpr std::string_view crlf = "\r\n";

// The statuses the service and the servers between are seen to answer with.
constexpr std::array<std::pair<long, std::string_view>, 16> reasons = {{
    {200, "OK"},
    {204, "No Content"},
    {206, "Partial Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {304, "Not Modified"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
}};

// "HTTP/1.1 200 OK" -> 200.
std::optional<long> status_of(std::string_view line) {
  if (!line.starts_with("HTTP/")) return std::nullopt;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // substr stops at the line's end, so "HTTP/1.1 20" yields two characters and fails the size
  // check.
  const std::string_view code = line.substr(space + 1, 3);
  if (code.size() != 3) return std::nullopt;
  // With three characters found, this start is at most the line's end, so substr cannot throw.
  const std::string_view after = line.substr(space + 1 + 3);
  // Refuses a longer number: in "HTTP/1.1 2000" the character after "200" is another digit.
  if (!after.empty() && after.front() != ' ') return std::nullopt;
  const auto status = parse_length(code, 999);
  if (!status) return std::nullopt;
  return static_cast<long>(*status);
}

}  // namespace

std::string_view reason_phrase(long status) {
  for (const auto& [code, phrase] : reasons) {
    if (code == status) return phrase;
  }
  return {};
}

bool is_http_status(long status) { return status >= 100 && status <= 999; }

std::string http_response_block(const HttpResponse& response) {
  std::string block;
  block.reserve(response.body.size() + 256);
  block.append("HTTP/1.1 ").append(std::to_string(response.status)).append(" ");
  block.append(reason_phrase(response.status)).append(crlf);
  const std::string type = header_safe_value(response.content_type);
  if (!type.empty()) block.append("Content-Type: ").append(type).append(crlf);
  // Counted from the body itself, which is what the parser later checks it against.
  block.append("Content-Length: ").append(std::to_string(response.body.size())).append(crlf);
  block.append(crlf).append(response.body);
  return block;
}

std::optional<HttpBlockView> parse_http_response_block(std::string_view block) {
  // The first blank line ends the head; later ones belong to the body.
  const std::size_t head_end = block.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return std::nullopt;
  // Keeps the last line's CRLF, so each line of the head ends in one and the searches for it below
  // find it. Without it the last header's search would return npos.
  std::string_view head = block.substr(0, head_end + crlf.size());
  HttpBlockView view;
  view.body = block.substr(head_end + 2 * crlf.size());

  const std::size_t status_end = head.find(crlf);
  const auto status = status_of(head.substr(0, status_end));
  if (!status) return std::nullopt;
  view.status = *status;
  head.remove_prefix(status_end + crlf.size());

  while (!head.empty()) {
    const std::size_t line_end = head.find(crlf);
    std::string_view line = head.substr(0, line_end);
    head.remove_prefix(line_end + crlf.size());
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // If the header is repeated, the last value stands.
    if (equal_ignoring_ascii_case(name, "Content-Type")) {
      view.content_type = std::string(value);
    } else if (equal_ignoring_ascii_case(name, "Content-Length")) {
      // A length shorter than the body is refused as well as a longer one: "5" over a 7-byte body
      // gives nothing.
      const auto length = parse_length(value, view.body.size());
      if (!length || *length != view.body.size()) return std::nullopt;
    }
  }
  return view;
}

}  // namespace loomhaven::raw
