/*
 * Buffers text and converts its line endings as it leaves, as one string or piece by piece into a
 * file.
 */
#include "export/text_out.h"

#include "export/export_records.h"

namespace loomhaven {

TextOut::TextOut(std::string_view eol, std::size_t room) : eol_(eol) { buffer_.reserve(room); }

TextOut::TextOut(std::string_view eol, AtomicFileWriter& file) : eol_(eol), file_(&file) {
  // piece_done() checks only between records, so the buffer can overshoot 262144 bytes; the extra
  // half absorbs up to 131072 more without reallocating.
  buffer_.reserve(piece_size + piece_size / 2);
}

void TextOut::flush() {
  if (eol_ == "\n") {
    file_->write(buffer_);
  } else {
    file_->write(with_eol(buffer_, eol_));
  }
  buffer_.clear();
}

std::string TextOut::take() {
  if (file_ != nullptr) {
    flush();
    return {};
  }
  return with_eol(std::move(buffer_), eol_);
}

void write_text_file(const std::string& path, std::string_view eol,
                     const std::function<void(TextOut&)>& write) {
  AtomicFileWriter file(path);
  TextOut out(eol, file);
  write(out);
  // Flushes the last partial piece, so it must precede commit().
  out.take();
  file.commit();
}

}  // namespace loomhaven
