// GBK text to UTF-8, for the profile endpoint that still answers in GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loomhaven {

// Nothing when the bytes are not valid GBK.
std::optional<std::string> gbk_to_utf8(std::string_view gbk);

}  // namespace loomhaven
