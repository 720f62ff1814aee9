/*
 * Keeps report lines and one progress line from overwriting each other on a shared stream. Every
 * public method takes the mutex before it touches the stream or the progress fields, and the
 * _locked helpers rely on their caller holding it, as the mutex is not recursive.
 */
#include "cli/terminal.h"

#include <utility>

namespace loomhaven::cli {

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
  // Off a terminal, redrawing would add another copy of the progress text after every report line.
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
  // An unchanged text is skipped only while it is still shown; after other output has cleared it,
  // it is drawn again.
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

// Does not redraw the progress line; its text is kept, and on a terminal the next line() brings it
// back.
void Terminal::write(std::string_view text) {
  const std::lock_guard lock(mutex_);
  clear_progress_locked();
  std::fwrite(text.data(), 1, text.size(), stream_);
  std::fflush(stream_);
}

}  // namespace loomhaven::cli
