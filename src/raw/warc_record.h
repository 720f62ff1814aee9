// A WARC/1.1 record as text: a version line, named fields, a blank line, a block of
// Content-Length bytes and two line ends. Writing and reading one record's content (its
// gzip member already inflated) without looking into the block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loomhaven::raw {

using WarcFields = std::vector<std::pair<std::string, std::string>>;

// The record with `fields` in their order, then Content-Length of `block` (which the
// fields must not hold themselves), then the block.
std::string warc_record(const WarcFields& fields, std::string_view block);

struct WarcRecordView {
  WarcFields fields;
  std::string_view block;

  // The value of the first field of that name (case-insensitive), "" when absent.
  std::string_view field(std::string_view name) const;
};

// The record that `content` is, whole: nothing unless it starts with a WARC version line,
// holds a Content-Length, and ends exactly after that many bytes and the two line ends.
std::optional<WarcRecordView> parse_warc_record(std::string_view content);

// A decimal number that fits in `max` and nothing else; nothing for any other text.
std::optional<std::size_t> parse_length(std::string_view text, std::size_t max);

}  // namespace loomhaven::raw
