#include "files/picture_name.h"

#include "files/md5.h"

namespace loomhaven {

std::string picture_stem(std::string_view address) { return string_to_md5(address); }

std::string picture_file_name(std::string_view address) { return picture_stem(address) + ".jpg"; }

}  // namespace loomhaven
