/*
 * Turns the picture of a QR code into a grid of modules and draws that grid as text. Reading goes
 * from PNG bytes to grey pixels, then to the box around the dark ones, then to a module size
 * measured on the finder pattern, and last to one sample per module. Each stage gives up with an
 * empty result when its input does not fit, so the drawing step only gets grids of a plausible
 * size.
 */
#include "cli/qr_modules.h"

#include <png.h>

#include <cmath>
#include <memory>

namespace loomhaven::cli {

namespace {

struct Gray {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool dark(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] < 128;
  }
};

std::optional<Gray> decode_png(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  // A code picture is small; refuse anything absurd before allocating for it.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return std::nullopt;
  }
  Gray gray;
  gray.width = static_cast<int>(image.width);
  gray.height = static_cast<int>(image.height);
  gray.pixels.resize(PNG_IMAGE_SIZE(image));
  // Transparent pixels are composed onto white, the background of a printed code.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, gray.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return gray;
}

}  // namespace

std::optional<QrModules> read_qr_modules(std::string_view png_bytes) {
  const auto gray = decode_png(png_bytes);
  if (!gray) return std::nullopt;

  // Starts as an inside-out box, which the first dark pixel turns into a real one. With no dark
  // pixel max_x stays at -1, and that is the test for a blank picture.
  int min_x = gray->width, min_y = gray->height, max_x = -1, max_y = -1;
  for (int y = 0; y < gray->height; ++y) {
    for (int x = 0; x < gray->width; ++x) {
      if (!gray->dark(x, y)) continue;
      min_x = std::min(min_x, x);
      min_y = std::min(min_y, y);
      max_x = std::max(max_x, x);
      max_y = std::max(max_y, y);
    }
  }
  if (max_x < 0) return std::nullopt;

  // The top edge of the upper-left finder pattern is seven dark modules in a row.
  int run = 0;
  while (min_x + run <= max_x && gray->dark(min_x + run, min_y)) ++run;
  // The size may be fractional when the picture was scaled. A run of 21 pixels gives 3.0 per
  // module, and a box 87 pixels wide then holds 29 modules.
  const double module = run / 7.0;
  if (module < 1.0) return std::nullopt;
  const double width_modules = (max_x - min_x + 1) / module;
  const double height_modules = (max_y - min_y + 1) / module;
  const int size = static_cast<int>(std::lround(width_modules));
  // QR codes have 21, 25, 29 and so on up to 177 modules a side, hence the remainder test: 29 - 17
  // = 12 passes, 30 - 17 = 13 does not. The height must round to the same count, since the code is
  // square.
  if (size < 21 || size > 177 || (size - 17) % 4 != 0 || std::lround(height_modules) != size) {
    return std::nullopt;
  }

  QrModules modules;
  modules.size = size;
  modules.dark.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // Samples the middle of the module, away from its blurred or rounded edges: at 3.0 pixels
      // per module, column 2 is read 7 pixels in from min_x.
      const int x = min_x + static_cast<int>((column + 0.5) * module);
      const int y = min_y + static_cast<int>((row + 0.5) * module);
      modules.dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(column)] = x <= max_x && y <= max_y && gray->dark(x, y);
    }
  }
  return modules;
}

std::string render_half_blocks(const QrModules& modules, bool ansi_colours, int quiet) {
  static constexpr std::string_view upper = "\u2580", lower = "\u2584", full = "\u2588";
  std::string out;
  const int first = -quiet, last = modules.size + quiet;
  // Starts at -quiet, where QrModules::at answers light for anything outside the grid, so the
  // margin needs no case of its own. With 29 modules and a margin of 4 there are 37 rows in 19
  // lines; the last line has no lower row, which the row + 1 < last test covers.
  for (int row = first; row < last; row += 2) {
    if (ansi_colours) out += "\x1b[30;107m";  // black on bright white
    for (int column = first; column < last; ++column) {
      const bool top = modules.at(row, column);
      const bool bottom = row + 1 < last && modules.at(row + 1, column);
      if (top && bottom) {
        out += full;
      } else if (top) {
        out += upper;
      } else if (bottom) {
        out += lower;
      } else {
        out += ' ';
      }
    }
    if (ansi_colours) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace loomhaven::cli
