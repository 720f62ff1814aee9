/*
 * Turns fields and a block into a record's text and back again. Writing takes Content-Length from
 * the block itself; parsing splits the content at the first blank line, reads the fields, then
 * holds the stated length against the bytes that follow. A parsed record owns copies of its
 * fields, but its block still points into the caller's content, which must outlive it.
 */
#include "raw/warc_record.h"

#include "model/ascii_text.h"

namespace loomhaven::raw {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view version_line = "WARC/1.1";

}  // namespace

std::optional<std::size_t> parse_length(std::string_view text, std::size_t max) {
  // Nineteen digits stay below 10^19, which a 64-bit size_t can hold, so the sum cannot wrap
  // before it is compared with `max`.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

std::string warc_record(const WarcFields& fields, std::string_view block) {
  std::string record;
  record.reserve(block.size() + 512);
  record.append(version_line).append(crlf);
  for (const auto& [name, value] : fields) {
    record.append(name).append(": ").append(value).append(crlf);
  }
  record.append("Content-Length: ").append(std::to_string(block.size())).append(crlf);
  record.append(crlf).append(block).append(crlf).append(crlf);
  return record;
}

std::string_view WarcRecordView::field(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (equal_ignoring_ascii_case(key, name)) return value;
  }
  return {};
}

std::optional<WarcRecordView> parse_warc_record(std::string_view content) {
  const std::size_t head_end = content.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return std::nullopt;
  // The head keeps the line end of its last field, so the loop finds a CRLF for each line, the
  // last one included.
  std::string_view head = content.substr(0, head_end + crlf.size());
  std::string_view rest = content.substr(head_end + 2 * crlf.size());

  WarcRecordView record;
  bool first = true;
  while (!head.empty()) {
    const std::size_t line_end = head.find(crlf);
    const std::string_view line = head.substr(0, line_end);
    head.remove_prefix(line_end + crlf.size());
    if (first) {
      // Version 1.0 records are read alike; their layout is the same.
      if (line != version_line && line != "WARC/1.0") return std::nullopt;
      first = false;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    record.fields.emplace_back(std::string(trim_ascii_space(line.substr(0, colon))),
                               std::string(trim_ascii_space(line.substr(colon + 1))));
  }

  // An absent Content-Length reads as "", which parse_length refuses; a length beyond `rest` is
  // refused too, which keeps both substr calls in range.
  const auto length = parse_length(record.field("Content-Length"), rest.size());
  if (!length) return std::nullopt;
  record.block = rest.substr(0, *length);
  if (rest.substr(*length) != "\r\n\r\n") return std::nullopt;
  return record;
}

}  // namespace loomhaven::raw
