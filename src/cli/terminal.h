// Standard error as the command-line exporter uses it: report lines, and one progress
// line that is redrawn in place (on a terminal) below them. Safe from any thread. Text
// from outside (names, post and status texts) never reaches the stream raw: a control
// character in it could drive the user's terminal.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "model/printable_text.h"

namespace loomhaven::cli {

class Terminal {
 public:
  // `in_place`: the stream is a terminal, so the progress line is redrawn with "\r";
  // otherwise each new progress text is a line of its own.
  Terminal(std::FILE* stream, bool in_place);

  // A whole line, made printable; the progress line, if any, is redrawn below it.
  void line(std::string_view text);
  // Made printable, and kept to one line.
  void progress(std::string_view text);
  // Ends the progress line so that later output starts on a fresh line.
  void finish_progress();
  // Raw text of our own making, escape sequences included (the QR code).
  void write(std::string_view text);

 private:
  void clear_progress_locked();
  void draw_progress_locked();

  std::FILE* stream_;
  bool in_place_;
  std::mutex mutex_;
  std::string progress_;
  bool progress_shown_ = false;
};

}  // namespace loomhaven::cli
