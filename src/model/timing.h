// Time and waiting, injectable: the real ones tell the time and wait for real, the test
// ones let the 2-second pacing and the 24-step probe run in milliseconds.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "model/date_time.h"

namespace loomhaven {

// Ends a login's work: waits return at once, no further request is sent. One per login;
// raised by logout and by closing the window. Separate from the state's is_stop.
class Cancellation {
 public:
  void cancel();
  bool cancelled() const { return flag_.load(); }
  // Waits up to `duration`; false when cancelled before or during the wait.
  bool wait_for(std::chrono::nanoseconds duration) const;

 private:
  std::atomic<bool> flag_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now_local() const = 0;
  // Seconds since the Unix epoch, with the fraction.
  virtual double unix_seconds() const = 0;
};

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  // Waits, unless cancelled; false when the wait ended because of the cancellation.
  virtual bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime now_local() const override;
  double unix_seconds() const override;
};

// A clock stopped at one moment: when a feed answer came, which its relative times
// ("3分钟前", "今天 12:30") are read against, however much later they are read.
class StoppedClock final : public Clock {
 public:
  StoppedClock(DateTime local, double unix) : local_(local), unix_(unix) {}
  DateTime now_local() const override { return local_; }
  double unix_seconds() const override { return unix_; }

 private:
  DateTime local_;
  double unix_;
};

class RealSleeper final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) override;
};

const Clock& system_clock();

}  // namespace loomhaven
