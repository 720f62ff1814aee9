// The name a remote picture is saved under in the account's picture folder, shared by the
// HTML exports, the archive, the site and the window: the digest of its address, so that
// one address is one file, saved once.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven {

// "{md5 of the address}": the picture's name without its ending.
std::string picture_stem(std::string_view address);

// "{md5 of the address}.jpg".
std::string picture_file_name(std::string_view address);

}  // namespace loomhaven
