#include "cli/terminal.h"

#include <utility>

#include "model/utf8.h"

namespace loomhaven::cli {

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(text, pos);
    // The bidirectional embeddings, overrides and isolates reorder what follows them on
    // the screen, so a name could make a line read as something else.
    const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || bidi;
    if (!control) {
      if (c == utf8::replacement) {
        utf8::append(out, c);
      } else {
        out.append(text.substr(start, pos - start));
      }
    } else if (c == '\n') {
      out += '\n';
    } else if (c == '\t') {
      out += ' ';
    } else if (c == '\r' && pos < text.size() && text[pos] == '\n') {
      // A Windows line ending: the line feed that follows stays.
    } else {
      utf8::append(out, utf8::replacement);
    }
  }
  return out;
}

void write_printable(std::FILE* stream, std::string_view text) {
  const std::string printable = printable_text(text);
  std::fwrite(printable.data(), 1, printable.size(), stream);
  std::fflush(stream);
}

Terminal::Terminal(std::FILE* stream, bool in_place) : stream_(stream), in_place_(in_place) {}

void Terminal::clear_progress_locked() {
  if (in_place_ && progress_shown_) std::fputs("\r\x1b[K", stream_);
  progress_shown_ = false;
}

void Terminal::draw_progress_locked() {
  if (progress_.empty()) return;
  if (in_place_) {
    std::fputs("\r\x1b[K", stream_);
    std::fwrite(progress_.data(), 1, progress_.size(), stream_);
  } else {
    std::fwrite(progress_.data(), 1, progress_.size(), stream_);
    std::fputc('\n', stream_);
  }
  progress_shown_ = true;
  std::fflush(stream_);
}

void Terminal::line(std::string_view text) {
  const std::string printable = printable_text(text);
  const std::lock_guard lock(mutex_);
  clear_progress_locked();
  std::fwrite(printable.data(), 1, printable.size(), stream_);
  std::fputc('\n', stream_);
  if (in_place_) draw_progress_locked();
  std::fflush(stream_);
}

void Terminal::progress(std::string_view raw) {
  // Redrawn in place with "\r": a line break would leave copies behind.
  std::string text = printable_text(raw);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  const std::lock_guard lock(mutex_);
  if (text == progress_ && progress_shown_) return;
  progress_ = std::move(text);
  draw_progress_locked();
}

void Terminal::finish_progress() {
  const std::lock_guard lock(mutex_);
  if (in_place_ && progress_shown_) std::fputc('\n', stream_);
  progress_.clear();
  progress_shown_ = false;
  std::fflush(stream_);
}

void Terminal::write(std::string_view text) {
  const std::lock_guard lock(mutex_);
  clear_progress_locked();
  std::fwrite(text.data(), 1, text.size(), stream_);
  std::fflush(stream_);
}

}  // namespace loomhaven::cli
