// Feeds arbitrary HTML to the feed item parser: no crash, bounded memory, and every
// text it stores is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "harvest/feed_parser.h"
#include "harvest/unicode_scan.h"

namespace {

// Time stands still, so the same bytes parse to the same result on every run and a crashing input
// can be replayed. Both methods name one moment when local time is UTC: 1714555800 is 2024-05-01
// 09:30:00.
class StillClock final : public loomhaven::Clock {
 public:
  loomhaven::DateTime now_local() const override { return {2024, 5, 1, 9, 30, 0, 0}; }
  double unix_seconds() const override { return 1714555800.0; }
};

// An absent text passes; only one that is present must be valid UTF-8.
void require_text(const std::optional<std::string>& text) {
  if (text && !loomhaven::scan::is_valid_utf8(*text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  // Fresh for each input, so the counts compared below start at zero and nothing carries over from
  // an earlier input.
  loomhaven::SessionState state;
  static const loomhaven::Endpoints endpoints = loomhaven::Endpoints::all_at("http://127.0.0.1:1");
  std::size_t appended = 0;
  loomhaven::parse_feed_page(html, state, StillClock(), endpoints,
                             [&](const loomhaven::MessagePtr&) { ++appended; });
  // The callback must have run once for each message the parser added to the state.
  if (appended != state.all_messages.size()) std::abort();
  for (const auto& message : state.all_messages) {
    require_text(message->content);
    require_text(message->type);
    require_text(message->images);
    if (message->user) {
      require_text(message->user->username);
      require_text(message->user->uin);
    }
    if (message->comment) require_text(message->comment->content);
    // A time is optional, but one that is present must survive being rebuilt from its own parts;
    // 30 February would end the run here.
    if (message->time &&
        !loomhaven::DateTime::make(message->time->year, message->time->month, message->time->day,
                                   message->time->hour, message->time->minute,
                                   message->time->second, message->time->microsecond)) {
      std::abort();
    }
  }
  return 0;
}
