#include "export/markdown_lines.h"

namespace loomhaven {

void MarkdownLines::line(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d, std::string_view e) {
  separate();
  out_.append(a);
  out_.append(b);
  out_.append(c);
  out_.append(d);
  out_.append(e);
  out_.append('\n');
}

void MarkdownLines::close_record() {
  separate();
  out_.append('\n');
  out_.piece_done();
}

void MarkdownLines::separate() {
  if (!empty_) out_.append('\n');
  empty_ = false;
}

}  // namespace loomhaven
