// What the benchmarks run the harvest with when nobody watches: a sleeper that never sleeps
// (what a benchmark fills beforehand is not paced), a status line and a progress view that
// take everything and show nothing, and the thread's CPU clock for figures of their own.
#pragma once

#include <time.h>

#include <chrono>
#include <string>
#include <string_view>

#include "harvest/harvest_driver.h"
#include "model/status.h"
#include "model/timing.h"

namespace loomhaven {

class NoWaiting final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds, const Cancellation& cancel) override {
    return !cancel.cancelled();
  }
};

class SilentStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

class QuietHarvest final : public HarvestListener, public ClientStorage {
 public:
  void set_number(const std::string&, long long) override {}
};

// Milliseconds of CPU this thread has used.
inline double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace loomhaven
