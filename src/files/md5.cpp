#include "files/md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace loomhaven {

std::string string_to_md5(std::string_view input_string) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input_string.data(), input_string.size(), digest, &length, EVP_md5(), nullptr) !=
      1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(std::size_t{2} * length);
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4U];
    text += hex[digest[i] & 0x0FU];
  }
  return text;
}

}  // namespace loomhaven
