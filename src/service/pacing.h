// How the paced request bears with a busy service: the pause before each request grows
// after refused attempts and shrinks back as answers are accepted (never below the 2
// seconds of the normal pacing), and after a whole round of refusals the harvest waits a
// while before it tries again: 1 minute, then 2, 4, 8 and 16 at most, each with up to
// 20 % either way so that many clients do not return at the same moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace loomhaven {

// How long a harvest waits out a busy service before it gives up, unless the user says
// otherwise.
inline constexpr std::chrono::minutes default_patience{60};

class Pacing {
 public:
  static constexpr std::chrono::milliseconds normal_pause{2000};
  static constexpr std::chrono::milliseconds longest_pause{32000};

  // The pause before a request's first attempt.
  std::chrono::milliseconds pause() const { return pause_; }
  void refused();
  void accepted();

  // The wait before trying again after the n-th round of refusals in a row (n from 1).
  std::chrono::milliseconds busy_wait(int n);

  // Where the jitter comes from: a number in [0, 1). Tests fix it; by default a
  // generator seeded from the time of the first wait.
  void set_random(std::function<double()> random) { random_ = std::move(random); }

 private:
  double next_random();

  std::chrono::milliseconds pause_ = normal_pause;
  std::function<double()> random_;
  std::uint64_t state_ = 0;
};

}  // namespace loomhaven
