// Feeds arbitrary bytes to the reader of the QR code's picture: no crash, and any grid it
// reports has a size a QR code can have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/qr_modules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto modules = loomhaven::cli::read_qr_modules(bytes)) {
    if (modules->size < 21 || modules->size > 177 ||
        modules->dark.size() != static_cast<std::size_t>(modules->size * modules->size)) {
      std::abort();
    }
    (void)loomhaven::cli::render_half_blocks(*modules, true);
  }
  return 0;
}
