/*
 * Builds header values as plain strings, with no state kept between calls. Both date forms go
 * through one UTC conversion, so a file stamp and a record date made from the same time name the
 * same second. The payload digest is raw SHA-1 bytes passed through the base32 encoder. Text from
 * elsewhere is made to fit a header line in two ways: addresses are percent-encoded, other values
 * lose their control bytes.
 */
#include "raw/warc_values.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace loomhaven::raw {

namespace {

std::tm utc_of(double unix_seconds) {
  // A clock that gives nothing sensible still gives a date a reader can parse.
  const double whole = std::isfinite(unix_seconds) ? std::floor(unix_seconds) : 0.0;
  // Times before 1970 become the epoch: -5.5 is floored to -6, then raised to 0.
  const auto seconds = static_cast<std::time_t>(std::fmax(whole, 0.0));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return utc;
}

std::string formatted(const char* format, double unix_seconds) {
  const std::tm utc = utc_of(unix_seconds);
  char text[64];
  std::snprintf(text, sizeof text, format, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

constexpr char lower_hex[] = "0123456789abcdef";
constexpr char upper_hex[] = "0123456789ABCDEF";

}  // namespace

std::string new_record_id() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a record identifier");
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0FU) | 0x40U);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3FU) | 0x80U);  // RFC 4122 variant
  std::string id = "<urn:uuid:";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the UUID's 8-4-4-4-12 hex digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += lower_hex[bytes[i] >> 4U];
    id += lower_hex[bytes[i] & 0x0FU];
  }
  return id + ">";
}

std::string warc_date(double unix_seconds) {
  return formatted("%04d-%02d-%02dT%02d:%02d:%02dZ", unix_seconds);
}

std::string file_stamp(double unix_seconds) {
  return formatted("%04d%02d%02dT%02d%02d%02dZ", unix_seconds);
}

std::string base32(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::string text;
  text.reserve((bytes.size() + 4) / 5 * 8);
  // `bits` counts the low bits of `buffer` not yet written; older bits may linger above them, but
  // the 0x1F mask keeps them out of the output.
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8U) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text += alphabet[(buffer >> static_cast<unsigned>(bits)) & 0x1FU];
    }
  }
  // Leftover bits are filled with zeros on the right: "f" (0x66) gives 01100, "M", then 110
  // becomes 11000, "Y", padded to "MY======".
  if (bits > 0) text += alphabet[(buffer << static_cast<unsigned>(5 - bits)) & 0x1FU];
  while (text.size() % 8 != 0) text += '=';
  return text;
}

std::string sha1_digest(std::string_view payload) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(payload.data(), payload.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
    throw std::runtime_error("SHA-1 digest failed");
  }
  return "sha1:" + base32(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string header_safe_uri(std::string_view address) {
  std::string uri;
  uri.reserve(address.size());
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // '%' passes unchanged, so an address that is already encoded is not encoded twice.
    if (byte > 0x20 && byte < 0x7F) {
      uri += c;
    } else {
      uri += '%';
      uri += upper_hex[byte >> 4U];
      uri += upper_hex[byte & 0x0FU];
    }
  }
  return uri;
}

std::string header_safe_value(std::string_view value) {
  std::string safe;
  safe.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // The byte is compared unsigned, so UTF-8 bytes from 0x80 up are kept; tabs go with the other
    // control bytes.
    if (byte >= 0x20 && byte != 0x7F) safe += c;
  }
  return safe;
}

}  // namespace loomhaven::raw
