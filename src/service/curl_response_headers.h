// Reading the header lines of one HTTP response: the declared character set and the
// cookies it set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/page_session.h"

namespace loomhaven {

// The "charset" parameter of a Content-Type value, unquoted and with its case kept;
// "" when there is none.
std::string charset_of(std::string_view content_type);

// Header lines of one response, without the status line and without line ends.
class ResponseHeaders {
 public:
  // Feeds one raw line as curl hands it over; a status line starts a new response, so
  // that after redirects only the final response's headers remain.
  void add_raw_line(std::string_view line);

  // The value of the last header of that name (case-insensitive), "" when absent.
  std::string last(std::string_view name) const;
  // Every Set-Cookie as name -> value (the text up to the first ';'); the last wins.
  CookieMap cookies() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace loomhaven
