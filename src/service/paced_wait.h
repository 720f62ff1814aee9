// The harvest's waits as a follower sees them: which wait it is and when it ends, told
// before the wait begins, so that a progress line or a later, more patient harvest can
// show "back at 12:34:56" instead of seeming to hang.
#pragma once

#include <chrono>
#include <string>

#include "model/date_time.h"
#include "service/service_context.h"

namespace loomhaven {

enum class WaitReason {
  before_page,       // the pause before each page of the feed
  before_attempt,    // the pacing before each attempt of a feed request
  after_probe_step,  // the pause after each step of the probe for the feed's size
  busy_service,      // a whole round of attempts was refused: the service is given time
};

struct Wait {
  WaitReason reason = WaitReason::before_page;
  // The attempt of its round a pacing wait comes before, or the how-manieth wait for a
  // busy service this is, from 1; 0 for the other waits.
  int number = 0;
  std::chrono::milliseconds duration{0};
  // The local time at which the wait ends, to the whole second.
  DateTime until;
};

class WaitListener {
 public:
  virtual ~WaitListener() = default;
  virtual void waiting(const Wait& wait) = 0;
};

// "服务繁忙，将于 HH:MM 继续（第 n 次等待）": a busy service's wait as the status line and the
// progress view tell it.
std::string busy_wait_text(const DateTime& until, int wait_number);

// Tells `listener` (when there is one) and waits on the context's sleeper; false when the
// login was cancelled before or during the wait.
bool paced_wait(ServiceContext& ctx, WaitListener* listener, WaitReason reason,
                std::chrono::milliseconds duration, int number = 0);

}  // namespace loomhaven
