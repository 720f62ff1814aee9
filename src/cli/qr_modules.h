// Reads the module grid of a QR code out of the picture the login service sends, so
// that the terminal can draw exactly the code the service issued.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loomhaven::cli {

struct QrModules {
  int size = 0;            // modules per side, quiet zone not included
  std::vector<bool> dark;  // size * size, row by row

  bool at(int row, int column) const {
    if (row < 0 || column < 0 || row >= size || column >= size) return false;
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(column)];
  }
};

// Decodes PNG bytes and samples the modules. Nothing when the bytes are no PNG or the
// picture holds no recognisable code (no finder pattern, an impossible module count).
std::optional<QrModules> read_qr_modules(std::string_view png_bytes);

// Half-block drawing, two module rows per text line, with a quiet zone of `quiet`
// modules. With `ansi_colours` the code is drawn black on white whatever the terminal's
// own colours; without, dark modules are the drawn blocks.
std::string render_half_blocks(const QrModules& modules, bool ansi_colours, int quiet = 4);

}  // namespace loomhaven::cli
