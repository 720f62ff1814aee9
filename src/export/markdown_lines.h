// The layout every Markdown export shares: a list of elements joined by one line feed, each
// element a line with its own line feed, or a lone line feed that closes a record. So every
// line is followed by one empty line (each line its own paragraph, whatever a renderer does
// with single line breaks), and a record's end by three.
#pragma once

#include <string_view>

#include "export/text_out.h"

namespace loomhaven {

class MarkdownLines {
 public:
  explicit MarkdownLines(TextOut& out) : out_(out) {}

  // One line made of the parts, written as they are.
  void line(std::string_view a, std::string_view b = {}, std::string_view c = {},
            std::string_view d = {}, std::string_view e = {});
  // Ends a record: its empty lines, and a piece written out when one is full.
  void close_record();

 private:
  void separate();

  TextOut& out_;
  bool empty_ = true;
};

}  // namespace loomhaven
