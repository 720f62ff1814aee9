// How far the picture downloads of an HTML export are, as one line of text, and a gate
// that keeps those lines from coming faster than a reader can follow.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace loomhaven {

// `done` of `total` pictures dealt with (saved or given up), `missing` of those not
// saved. `total` counts only the pictures that are not on disk yet.
struct PictureProgress {
  std::size_t done = 0;
  std::size_t total = 0;
  std::size_t missing = 0;
  bool operator==(const PictureProgress&) const = default;
};
// Told once before the first download and after each one, on the exporting thread.
using PictureProgressListener = std::function<void(const PictureProgress&)>;

// "说说列表 · 图片 12/340 · 用时 0:31 · 预计剩余 1:05", with "（2 张未能保存）" after the
// count once some are missing; no estimate before the first picture is done.
std::string picture_progress_text(std::string_view title, const PictureProgress& progress,
                                  std::chrono::seconds elapsed);

// Lets the first and the last report of a run through, and between them at most one per
// `interval`. Not thread-safe: one per run of downloads, on the exporting thread.
class ProgressGate {
 public:
  explicit ProgressGate(std::chrono::milliseconds interval) : interval_(interval) {}
  bool pass(const PictureProgress& progress, std::chrono::steady_clock::time_point now);

 private:
  std::chrono::milliseconds interval_;
  std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace loomhaven
