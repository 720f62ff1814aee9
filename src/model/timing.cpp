/*
 * Tells the real time and waits in a way that can be cut short: RealSleeper waits on the
 * Cancellation itself, so cancel() on another thread wakes it at once.
 */
#include "model/timing.h"

#include <ctime>

namespace loomhaven {

void Cancellation::cancel() {
  {
    // Needed although the flag is atomic: without it a waiter could find the flag unset, miss the
    // notify and sleep its full time.
    const std::lock_guard lock(mutex_);
    flag_.store(true);
  }
  changed_.notify_all();
}

bool Cancellation::wait_for(std::chrono::nanoseconds duration) const {
  std::unique_lock lock(mutex_);
  // The predicate's last value comes back, so true means cancelled and is inverted; a spurious
  // wake just waits on.
  return !changed_.wait_for(lock, duration, [this] { return flag_.load(); });
}

DateTime SystemClock::now_local() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,           local.tm_hour,
                  local.tm_min,         local.tm_sec,     static_cast<int>(micros)};
}

double SystemClock::unix_seconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool RealSleeper::sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) {
  return cancel.wait_for(duration);
}

const Clock& system_clock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace loomhaven
