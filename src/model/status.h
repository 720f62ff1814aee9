// The status line's reports: the one channel through which the system tells the user
// what it does. The core reports through StatusSink; the application and the
// command-line exporter each implement it.
#pragma once

#include <string>
#include <string_view>

#include "model/date_time.h"

namespace loomhaven {

namespace status {
inline constexpr std::string_view info = "INFO";
inline constexpr std::string_view success = "SUCCESS";
inline constexpr std::string_view error = "ERROR";
inline constexpr std::string_view debug = "DEBUG";
// Something went wrong that does not stop the work; shown like "INFO".
inline constexpr std::string_view warning = "WARNING";
}  // namespace status

class StatusSink {
 public:
  StatusSink() = default;
  StatusSink(const StatusSink&) = delete;
  StatusSink& operator=(const StatusSink&) = delete;
  virtual ~StatusSink() = default;

  // Any type text is accepted; unknown ones show like "INFO". Must be safe to call from
  // any thread, and reports must come out in the order they were made.
  void log(std::string_view message, std::string_view type = status::info) {
    report(message, type);
  }

 protected:
  virtual void report(std::string_view message, std::string_view type) = 0;
};

enum class StatusColour { blue, green, red, yellow };

StatusColour status_colour(std::string_view type);

// "[2024-05-01 09:30:00] - [SUCCESS] 开始运行..." (the time without fraction).
std::string format_status_line(const DateTime& now, std::string_view type,
                               std::string_view message);
// "[2024-05-01 09:30:00] - 开始运行...": the debug log file's line carries no type.
std::string format_log_file_line(const DateTime& now, std::string_view message);

}  // namespace loomhaven
