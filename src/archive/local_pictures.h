// The pictures an account's folder already holds: the picture folder "images" beside the
// archive and the exports, one file per address named by the digest of the address. Pages
// shown without network show these files in place of the web addresses.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace loomhaven {

// The file for `address` when the folder holds it.
std::optional<std::filesystem::path> local_picture(const std::filesystem::path& folder,
                                                   std::string_view address);

}  // namespace loomhaven
