#include "model/printable_text.h"

#include "model/utf8.h"

namespace loomhaven {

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

}  // namespace loomhaven
