// Feeds arbitrary text to what reads the login exchange's answers: the poll text's
// "ptsigx" and the response header lines (cookies, declared character set).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "service/curl_response_headers.h"
#include "service/qr_login_addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto sigx = loomhaven::find_ptsigx(text)) {
    // The value never runs past its line or its "&".
    if (sigx->find('\n') != std::string::npos || sigx->find('&') != std::string::npos) {
      std::abort();
    }
  }

  loomhaven::ResponseHeaders headers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    headers.add_raw_line(text.substr(start, end - start));
    start = end + 1;
  }
  (void)headers.cookies();
  (void)loomhaven::charset_of(headers.last("content-type"));
  return 0;
}
