/*
 * Keeps the adaptive pause between requests and computes the longer, jittered waits after refused
 * rounds. The pause is remembered from call to call, while a busy wait depends only on the round
 * number and a random factor.
 */
#include "service/pacing.h"

#include <algorithm>

namespace loomhaven {

namespace {

constexpr std::chrono::minutes first_busy_wait{1};
constexpr std::chrono::minutes longest_busy_wait{16};
constexpr double jitter = 0.2;

}  // namespace

// Repeated refusals take the pause from 2 to 4, 8, 16 and 32 seconds, where it stays.
void Pacing::refused() { pause_ = std::min(pause_ * 2, longest_pause); }

void Pacing::accepted() { pause_ = std::max(pause_ / 2, normal_pause); }

std::chrono::milliseconds Pacing::busy_wait(int n) {
  std::chrono::milliseconds nominal = first_busy_wait;
  // Stops doubling at the cap, so a large n cannot overflow. For n = 3 it doubles twice, to 4
  // minutes.
  for (int i = 1; i < n && nominal < longest_busy_wait; ++i) nominal *= 2;
  nominal = std::min<std::chrono::milliseconds>(nominal, longest_busy_wait);
  // The factor runs from 0.8 to 1.2, which turns 1 minute into 48 to 72 seconds. It is applied
  // after the cap, so a 16-minute wait can exceed 16 minutes.
  const double factor = 1.0 - jitter + 2.0 * jitter * next_random();
  return std::chrono::milliseconds(
      static_cast<std::chrono::milliseconds::rep>(static_cast<double>(nominal.count()) * factor));
}

double Pacing::next_random() {
  if (random_) return std::clamp(random_(), 0.0, 1.0);
  if (state_ == 0) {
    // Zero marks a generator not yet seeded; setting the lowest bit keeps the seed from being
    // zero.
    state_ =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) |
        1U;
  }
  // splitmix64: plenty for spreading waits, and no shared state between harvests.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // A double holds 53 significant bits, so the top 53 divided by 2^53 fall in [0, 1) without
  // rounding up to 1.
  return static_cast<double>(z >> 11) / static_cast<double>(std::uint64_t{1} << 53);
}

}  // namespace loomhaven
