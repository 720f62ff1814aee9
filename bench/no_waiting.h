// A sleeper that never sleeps: what a benchmark fills beforehand is not paced.
#pragma once

#include <chrono>

#include "model/timing.h"

namespace loomhaven {

class NoWaiting final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds, const Cancellation& cancel) override {
    return !cancel.cancelled();
  }
};

}  // namespace loomhaven
