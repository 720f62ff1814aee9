// Where a text export's builder writes: into memory for a caller that wants the text,
// or on into a file in pieces, so that a 100-megabyte page never sits in memory whole.
// Fresh memory is costly to touch; one small buffer used over and over is not.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/atomic_file.h"

namespace loomhaven {

class TextOut {
 public:
  // Keeps the whole text; take() hands it over with the line endings applied.
  TextOut(std::string_view eol, std::size_t room);
  // Passes the text on to `file` whenever the buffer holds a piece's worth.
  TextOut(std::string_view eol, AtomicFileWriter& file);

  void append(std::string_view text) { buffer_.append(text); }
  void append(char c) { buffer_.push_back(c); }
  // The buffer itself, for writers that append to a string of their own.
  std::string& buffer() { return buffer_; }

  // Writes out a full piece when passing on to a file; call between records.
  void piece_done() {
    if (file_ != nullptr && buffer_.size() >= piece_size) flush();
  }
  // Writes out what is left (file) and returns the text (memory; empty for a file).
  std::string take();

 private:
  static constexpr std::size_t piece_size = std::size_t{1} << 18;
  void flush();

  std::string eol_;
  AtomicFileWriter* file_ = nullptr;
  std::string buffer_;
};

// Streams one text export into `path` through a temporary file that replaces the old
// file only once `write` has finished. Throws when anything fails; the old file stays.
void write_text_file(const std::string& path, std::string_view eol,
                     const std::function<void(TextOut&)>& write);

}  // namespace loomhaven
