/*
 * Makes images in memory and returns their bytes as strings. The QR code and the keyed picture are
 * drawn into a raw pixel buffer and go through encode_png, which checks the sizes, builds a table
 * of row pointers and lets write_png drive libpng. libpng hands its output piece by piece to a
 * callback that appends to the result string. The GIF takes no part in this and comes from a fixed
 * table. Nothing is shared between calls.
 */
#include "fakeqzone/pictures.h"

#include <png.h>
#include <qrencode.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace fakeqzone {

namespace {

// The pointer is the `out` given to png_set_write_fn; libpng calls this many times for one
// picture.
void append_to_string(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Passed explicitly because libpng's default flush would treat the string pointer as a FILE.
void flush_nothing(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool write_png(std::string* out, int width, int height, int channels, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error jumps back to this test with a nonzero value, so both structures are
  // freed here. `out` may then hold part of a file, which encode_png discards by throwing.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &append_to_string, &flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The pixel count must match exactly: 2 x 3 in RGB needs rows of 6 bytes and 18 bytes in all.
std::string encode_png(int width, int height, int channels, std::string_view pixels) {
  const auto row_bytes = static_cast<std::size_t>(width * channels);
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3) ||
      pixels.size() != row_bytes * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("encode_png: pixel data does not match the size");
  }
  // libpng takes pointers to writable rows, while the view is read-only. The rows point into this
  // copy, so it must neither be resized nor end before write_png returns.
  std::string copy{pixels};
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = reinterpret_cast<png_bytep>(copy.data() + y * row_bytes);
  }
  std::string out;
  if (!write_png(&out, width, height, channels, rows.data())) {
    throw std::runtime_error("encode_png: libpng failed");
  }
  return out;
}

std::string qr_code_png(std::string_view text, int scale, int margin) {
  const std::string input{text};
  // Version 0 lets libqrencode pick the smallest symbol that fits. The text is passed as a C
  // string, so it ends at the first zero byte.
  const std::unique_ptr<QRcode, void (*)(QRcode*)> code{
      QRcode_encodeString(input.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free};
  if (!code) throw std::runtime_error("qr_code_png: the text cannot be encoded");
  const int modules = code->width;
  // With 21 modules and the defaults this is (21 + 8) * 4 = 116 pixels.
  const int side = (modules + 2 * margin) * scale;
  // Starts all white, so the quiet zone and the light modules need no drawing.
  std::string pixels(static_cast<std::size_t>(side * side), static_cast<char>(0xFF));
  for (int my = 0; my < modules; ++my) {
    for (int mx = 0; mx < modules; ++mx) {
      // Bit 0 of each module byte tells dark from light; the other bits are libqrencode's.
      if ((code->data[my * modules + mx] & 1) == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        const int y = (my + margin) * scale + dy;
        const int x = (mx + margin) * scale;
        // Paints one pixel row of a dark module; the top left module at the defaults covers x and
        // y from 16 to 19.
        pixels.replace(static_cast<std::size_t>(y * side + x), static_cast<std::size_t>(scale),
                       static_cast<std::size_t>(scale), '\0');
      }
    }
  }
  return encode_png(side, side, 1, pixels);
}

std::string keyed_png(std::uint32_t key, int size) {
  // Each channel falls between 64 and 255; key 7 gives 131, 125 and 161. Small keys that are 192
  // apart, such as 0 and 192, share a colour.
  const auto r = static_cast<char>(64 + (key * 37u) % 192u);
  const auto g = static_cast<char>(64 + (key * 91u) % 192u);
  const auto b = static_cast<char>(64 + (key * 151u) % 192u);
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(size * size * 3));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // True within size / 4 of the main diagonal, so less than 16 pixels away for size 64. Below
      // size 4 the quotient is 0 and no band appears.
      const bool band = x - y < size / 4 && y - x < size / 4;
      pixels.push_back(band ? static_cast<char>(0xF0) : r);
      pixels.push_back(band ? static_cast<char>(0xF0) : g);
      pixels.push_back(band ? static_cast<char>(0xF0) : b);
    }
  }
  return encode_png(size, size, 3, pixels);
}

std::string tiny_gif() {
  static constexpr unsigned char bytes[] = {
      'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
      0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  // The length is passed because the table contains zero bytes, at which a plain C string would
  // end.
  return std::string{reinterpret_cast<const char*>(bytes), sizeof bytes};
}

}  // namespace fakeqzone
