// Standard Base64 with "=" padding and no line breaks, for the QR picture.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven {

std::string base64_encode(std::string_view bytes);

}  // namespace loomhaven
