#include "service/paced_wait.h"

namespace loomhaven {

bool paced_wait(ServiceContext& ctx, WaitListener* listener, WaitReason reason,
                std::chrono::milliseconds duration, int number) {
  if (listener != nullptr && !ctx.cancel.cancelled()) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(duration).count();
    listener->waiting(Wait{reason, number, duration, ctx.clock.now_local().plus_seconds(seconds)});
  }
  return ctx.sleeper.sleep_for(duration, ctx.cancel);
}

}  // namespace loomhaven
