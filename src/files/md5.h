// The MD5 digest that names saved post pictures: one address, one file.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven {

// The digest of the text's bytes as 32 lower-case hexadecimal digits.
std::string string_to_md5(std::string_view input_string);

}  // namespace loomhaven
