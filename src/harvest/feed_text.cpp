#include "harvest/feed_text.h"

#include "harvest/unicode_scan.h"
#include "model/utf8.h"

namespace loomhaven {

namespace {

// The feed cuts its items out of a fixed-length tail: the closing fields after the last
// item are this many code points long.
constexpr std::size_t tail_length = 37;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Copies the code point at `pos` to `out`, invalid bytes as U+FFFD, and advances.
void copy_code_point(std::string_view text, std::size_t& pos, std::string& out) {
  const std::size_t start = pos;
  const char32_t cp = utf8::next(text, pos);
  if (cp == utf8::replacement && pos - start == 1) {
    utf8::append(out, utf8::replacement);
  } else {
    out.append(text.substr(start, pos - start));
  }
}

// Step one of the body's reduction: every \xNN becomes U+00NN, read once from left to
// right, so an escape that decodes to a backslash does not start another escape.
std::string decode_hex_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\\' && pos + 3 < text.size() && text[pos + 1] == 'x') {
      const int high = hex_value(text[pos + 2]);
      const int low = hex_value(text[pos + 3]);
      if (high >= 0 && low >= 0) {
        utf8::append(out, static_cast<char32_t>(high * 16 + low));
        pos += 4;
        continue;
      }
    }
    if (static_cast<unsigned char>(c) < 0x80U) {
      out.push_back(c);
      ++pos;
    } else {
      copy_code_point(text, pos, out);
    }
  }
  return out;
}

// Both arguments valid UTF-8.
std::string_view slice_between(std::string_view source, std::string_view start_marker) {
  const std::size_t end = scan::offset_before_end(source, tail_length);
  if (end == std::string_view::npos) return {};
  std::size_t start = 0;
  const std::size_t found = source.find(start_marker);
  if (found != std::string_view::npos) {
    start = found + start_marker.size();
  } else {
    // A missing marker counts as found at -1: the slice starts at the marker's length
    // minus one, in code points.
    start = scan::advance_code_points(source, 0, scan::count_code_points(start_marker) - 1);
  }
  if (start >= end) return {};
  return source.substr(start, end - start);
}

// Collapses white-space runs and, when asked, drops backslashes. A dropped backslash
// still ends a run, as it would when it is removed after the collapse.
std::string collapse_white_space(std::string_view text, bool drop_backslashes) {
  std::string out;
  out.reserve(text.size());
  bool in_run = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t space = scan::white_space_length(text, pos);
    if (space > 0) {
      if (!in_run) out.push_back(' ');
      in_run = true;
      pos += space;
      continue;
    }
    in_run = false;
    const char c = text[pos];
    if (static_cast<unsigned char>(c) < 0x80U) {
      if (c != '\\' || !drop_backslashes) out.push_back(c);
      ++pos;
    } else {
      copy_code_point(text, pos, out);
    }
  }
  return out;
}

}  // namespace

std::string process_old_html(std::string_view message) {
  const std::string decoded = decode_hex_escapes(message);
  return collapse_white_space(slice_between(decoded, "html:'"), true);
}

std::string extract_string_between(std::string_view source_string, std::string_view start_string,
                                   [[maybe_unused]] std::string_view end_string) {
  std::string source_copy;
  std::string start_copy;
  if (!scan::is_valid_utf8(source_string)) {
    source_copy = utf8::sanitize(source_string);
    source_string = source_copy;
  }
  if (!scan::is_valid_utf8(start_string)) {
    start_copy = utf8::sanitize(start_string);
    start_string = start_copy;
  }
  return std::string(slice_between(source_string, start_string));
}

std::string replace_multiple_spaces(std::string_view string) {
  return collapse_white_space(string, false);
}

bool holds_feed_entries(std::string_view message) {
  return message.find("html:'") != std::string_view::npos;
}

}  // namespace loomhaven
