// Feeds arbitrary time texts to the Chinese date-time parser: no crash, whatever it
// returns is a real date and time, and a reading with its tolerance agrees with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "harvest/time_parser.h"

namespace {

class StillClock final : public loomhaven::Clock {
 public:
  loomhaven::DateTime now_local() const override { return {2024, 2, 29, 0, 5, 0, 7}; }
  double unix_seconds() const override { return 1709165100.0; }
};

bool is_real(const loomhaven::DateTime& t) {
  return loomhaven::DateTime::make(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                   t.microsecond)
      .has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StillClock clock;
  if (!is_real(loomhaven::parse_time_strings(text, clock))) std::abort();
  if (const auto parsed = loomhaven::parse_chinese_date_time(text, clock.now_local())) {
    if (!is_real(*parsed)) std::abort();
  }
  if (const auto read = loomhaven::read_time_text(text, clock.now_local())) {
    if (read->value != loomhaven::parse_time_strings(text, clock)) std::abort();
    if (read->tolerance.before_seconds < 0 || read->tolerance.after_seconds < 0) std::abort();
  }
  return 0;
}
