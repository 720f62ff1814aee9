/*
 * Words the state of a picture download as one line and limits how often such lines pass; the
 * caller supplies the time to both.
 */
#include "export/picture_progress.h"

#include "model/progress_time.h"

namespace loomhaven {

std::string picture_progress_text(std::string_view title, const PictureProgress& progress,
                                  std::chrono::seconds elapsed) {
  std::string text{title};
  text += " · 图片 " + std::to_string(progress.done) + "/" + std::to_string(progress.total);
  if (progress.missing > 0) text += "（" + std::to_string(progress.missing) + " 张未能保存）";
  text += " · 用时 " + clock_text(elapsed);
  const auto left = time_left(elapsed, static_cast<long long>(progress.done),
                              static_cast<long long>(progress.total));
  if (left) text += " · 预计剩余 " + clock_text(*left);
  return text;
}

bool ProgressGate::pass(const PictureProgress& progress,
                        std::chrono::steady_clock::time_point now) {
  const bool first = !last_.has_value();
  const bool last = progress.done >= progress.total;
  // A refused report leaves last_ alone, so the wait runs from the last one passed: at 500 ms, 0
  // passes, 300 does not, 500 does.
  if (!first && !last && now - *last_ < interval_) return false;
  last_ = now;
  return true;
}

}  // namespace loomhaven
