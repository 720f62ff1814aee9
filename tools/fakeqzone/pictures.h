// The pictures the double serves: the QR code, avatars, feed pictures, the logo and
// the loading animation, all made in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fakeqzone {

// A PNG of `width` x `height` pixels, `channels` 1 (grey) or 3 (RGB), rows top first.
std::string encode_png(int width, int height, int channels, std::string_view pixels);

// A clean QR code of `text`: black and white modules, `scale` pixels each, and a quiet
// zone of `margin` modules on every side.
std::string qr_code_png(std::string_view text, int scale = 4, int margin = 4);

// A small RGB picture with a diagonal band, coloured from `key`, so pictures differ.
std::string keyed_png(std::uint32_t key, int size);

// A 1 x 1 GIF.
std::string tiny_gif();

}  // namespace fakeqzone
