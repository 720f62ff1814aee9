/*
 * Turns a report's type into a colour and its text into a line, with the type for display and
 * without it for the log file.
 */
#include "model/status.h"

namespace loomhaven {

StatusColour status_colour(std::string_view type) {
  // Types match by exact text, so "success" in lower case ends up blue.
  if (type == status::success) return StatusColour::green;
  if (type == status::error) return StatusColour::red;
  if (type == status::debug) return StatusColour::yellow;
  return StatusColour::blue;
}

std::string format_status_line(const DateTime& now, std::string_view type,
                               std::string_view message) {
  std::string line = "[" + now.to_text_seconds() + "] - [";
  line += type;
  line += "] ";
  line += message;
  return line;
}

std::string format_log_file_line(const DateTime& now, std::string_view message) {
  std::string line = "[" + now.to_text_seconds() + "] - ";
  line += message;
  return line;
}

}  // namespace loomhaven
