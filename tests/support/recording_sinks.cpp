/*
 * Every append and every read holds the object's own mutex, so code under test can report or sleep
 * on one thread while the test looks on from another. The readers hand out copies taken under that
 * lock, so a result stays as it was while more entries arrive.
 */
#include "support/recording_sinks.h"

#include <algorithm>

namespace loomhaven::testing {

void RecordingStatus::report(std::string_view message, std::string_view type) {
  const std::lock_guard lock(mutex_);
  reports_.push_back(Report{std::string{message}, std::string{type}});
}

std::vector<Report> RecordingStatus::reports() const {
  const std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<std::string> RecordingStatus::messages(std::string_view type) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& r : reports_) {
    if (r.type == type) out.push_back(r.message);
  }
  return out;
}

bool RecordingStatus::contains(std::string_view message, std::string_view type) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(reports_.begin(), reports_.end(),
                     [&](const Report& r) { return r.message == message && r.type == type; });
}

bool CountingSleeper::sleep_for(std::chrono::milliseconds duration, const Cancellation& cancel) {
  // A raised cancellation returns false before the duration is recorded, so waits() and total()
  // hold only the sleeps that were granted.
  if (cancel.cancelled()) return false;
  const std::lock_guard lock(mutex_);
  waits_.push_back(duration);
  return true;
}

std::vector<std::chrono::milliseconds> CountingSleeper::waits() const {
  const std::lock_guard lock(mutex_);
  return waits_;
}

std::chrono::milliseconds CountingSleeper::total() const {
  const std::lock_guard lock(mutex_);
  std::chrono::milliseconds sum{0};
  for (const auto w : waits_) sum += w;
  return sum;
}

}  // namespace loomhaven::testing
