/*
 * Announces a wait to the listener, if there is one, and then sleeps; the sleeper's result tells
 * the caller whether to go on.
 */
#include "service/paced_wait.h"

#include <array>
#include <cstdio>

namespace loomhaven {

std::string busy_wait_text(const DateTime& until, int wait_number) {
  // Room for "HH:MM" and its terminating zero.
  std::array<char, 8> clock{};
  std::snprintf(clock.data(), clock.size(), "%02d:%02d", until.hour, until.minute);
  return "服务繁忙，将于 " + std::string(clock.data()) + " 继续（第 " +
         std::to_string(wait_number) + " 次等待）";
}

bool paced_wait(ServiceContext& ctx, WaitListener* listener, WaitReason reason,
                std::chrono::milliseconds duration, int number) {
  if (listener != nullptr && !ctx.cancel.cancelled()) {
    // Rounded up so that the announced end does not cut the wait short: 1500 ms is announced as 2
    // seconds.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(duration).count();
    listener->waiting(Wait{reason, number, duration, ctx.clock.now_local().plus_seconds(seconds)});
  }
  return ctx.sleeper.sleep_for(duration, ctx.cancel);
}

}  // namespace loomhaven
