// Standard Base64 with "=" padding and no line breaks, for the QR picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loomhaven {

std::string base64_encode(std::string_view bytes);
// The bytes back; nothing when the text is not padded standard Base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace loomhaven
