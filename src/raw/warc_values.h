// The values a WARC record's header is made of: record identifiers, dates, payload
// digests in the form web archives write them, and addresses safe to put on a header line.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven::raw {

// A fresh random (version 4) UUID as a record identifier: "<urn:uuid:…>". Throws
// std::runtime_error when the system has no randomness to give.
std::string new_record_id();

// "2026-12-17T18:00:00Z": the UTC second of a Unix time (fractions dropped).
std::string warc_date(double unix_seconds);

// "20261217T180000Z": the same second as a file name's stem.
std::string file_stamp(double unix_seconds);

// RFC 4648 base32, upper case, padded with '=' to a multiple of 8.
std::string base32(std::string_view bytes);

// "sha1:" and the base32 of the SHA-1 of `payload`.
std::string sha1_digest(std::string_view payload);

// The address as one header line can hold it: every byte that is not printable ASCII
// (control bytes, space, DEL, and the bytes of non-ASCII characters) percent-encoded.
std::string header_safe_uri(std::string_view address);

// A header value received from elsewhere with every control byte left out, so that it
// can neither end its line nor start another.
std::string header_safe_value(std::string_view value);

}  // namespace loomhaven::raw
