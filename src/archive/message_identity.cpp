#include "archive/message_identity.h"

#include <bit>
#include <string_view>

#include "archive/archive_time.h"

namespace loomhaven {

namespace {

// FNV-1a, 64 bits: stable across builds and platforms, which std::hash is not, and the
// key is stored in the archive.
constexpr std::uint64_t fnv_offset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnv_prime = 0x100000001b3ULL;

void mix(std::uint64_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= fnv_prime;
  }
}

// A field's presence is hashed too, so that "no text" and an empty text differ, and a
// length keeps fields from running into each other.
void mix_field(std::uint64_t& hash, const std::optional<std::string>& field) {
  if (!field) {
    mix(hash, std::string_view("\x00", 1));
    return;
  }
  mix(hash, std::string_view("\x01", 1));
  mix(hash, std::to_string(field->size()));
  mix(hash, ":");
  mix(hash, *field);
}

}  // namespace

std::int64_t identity_key(const Message& message) {
  std::uint64_t hash = fnv_offset;
  mix_field(hash, message.user ? std::optional<std::string>(message.user->uin) : std::nullopt);
  mix_field(hash, message.content);
  mix_field(hash, message.images);
  return std::bit_cast<std::int64_t>(hash);
}

std::optional<TimeSpan> time_span_of(const FeedItem& item) {
  if (!item.time) return std::nullopt;
  const std::int64_t at = archive_time::to_micros(item.time->value);
  constexpr std::int64_t second = archive_time::micros_per_second;
  return TimeSpan{at - item.time->tolerance.before_seconds * second,
                  at + item.time->tolerance.after_seconds * second + (second - 1)};
}

}  // namespace loomhaven
