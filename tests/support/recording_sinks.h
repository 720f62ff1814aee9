// Test doubles for the core's seams: a status sink that keeps every report, a clock
// that stands still, and a sleeper that only counts.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "model/status.h"
#include "model/timing.h"

namespace loomhaven::testing {

struct Report {
  std::string message;
  std::string type;
  bool operator==(const Report&) const = default;
};

class RecordingStatus final : public StatusSink {
 public:
  std::vector<Report> reports() const;
  // The messages of one type, in order.
  std::vector<std::string> messages(std::string_view type) const;
  bool contains(std::string_view message, std::string_view type) const;

 protected:
  void report(std::string_view message, std::string_view type) override;

 private:
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime now, double unix = 1700000000.5) : now_(now), unix_(unix) {}
  DateTime now_local() const override { return now_; }
  double unix_seconds() const override { return unix_; }

 private:
  DateTime now_;
  double unix_;
};

// Returns at once, keeping the durations asked for; honours a raised cancellation.
class CountingSleeper final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) override;
  std::vector<std::chrono::milliseconds> waits() const;
  std::chrono::milliseconds total() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::chrono::milliseconds> waits_;
};

}  // namespace loomhaven::testing
