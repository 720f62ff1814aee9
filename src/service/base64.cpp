/*
 * Wraps OpenSSL's one-call base64 block functions, sizing each output buffer beforehand and
 * trimming it to the real length afterwards.
 */
#include "service/base64.h"

#include <openssl/evp.h>

namespace loomhaven {

std::string base64_encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes: 4 bytes need 8 + 1, and the resize drops the extra one.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.empty()) return std::string{};
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // The block decoder counts the padding as zero bytes; drop them.
  auto size = static_cast<std::size_t>(written);
  // "TQ==" comes back as 3 bytes, two of them padding, so 1 is kept.
  if (text.ends_with("==")) {
    size -= 2;
  } else if (text.ends_with('=')) {
    size -= 1;
  }
  out.resize(size);
  return out;
}

}  // namespace loomhaven
