// Feeds arbitrary response bodies through the feed text reduction and the reader of the
// answer's code: no crash, and what comes out is valid UTF-8 without a backslash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "harvest/feed_text.h"
#include "harvest/unicode_scan.h"
#include "service/feed_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)loomhaven::feed_answer_code(input);
  const std::string html = loomhaven::process_old_html(input);
  if (!loomhaven::scan::is_valid_utf8(html) || html.find('\\') != std::string::npos) std::abort();

  // The same bytes split into a marker and a source for the two helpers.
  const std::size_t split = size > 0 ? data[0] % 8 : 0;
  const std::string_view marker = input.substr(size > 0 ? 1 : 0, split);
  const std::string_view source = input.substr(size > split + 1 ? split + 1 : size);
  const std::string slice = loomhaven::extract_string_between(source, marker, "',opuin");
  const std::string spaced = loomhaven::replace_multiple_spaces(input);
  if (!loomhaven::scan::is_valid_utf8(slice) || !loomhaven::scan::is_valid_utf8(spaced)) {
    std::abort();
  }
  if (spaced.find("  ") != std::string::npos) std::abort();
  return 0;
}
