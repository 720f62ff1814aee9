#include "cli/progress_line.h"

#include <cstdio>

namespace loomhaven::cli {

std::string clock_text(std::chrono::seconds duration) {
  const long long total = duration.count() < 0 ? 0 : duration.count();
  const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
  char buf[32];
  if (hours > 0) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", hours, minutes, seconds);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", minutes, seconds);
  }
  return buf;
}

std::optional<std::chrono::seconds> time_left(std::chrono::seconds elapsed, long long pages_done,
                                              long long pages_total) {
  if (pages_done <= 0) return std::nullopt;
  const long long remaining = pages_total > pages_done ? pages_total - pages_done : 0;
  return std::chrono::seconds{elapsed.count() * remaining / pages_done};
}

std::string progress_text(const ProgressFacts& facts) {
  if (facts.pages <= 0) return "探测消息数量中 · 用时 " + clock_text(facts.elapsed);
  std::string text = "第 " + std::to_string(facts.page) + "/" + std::to_string(facts.pages) +
                     " 页 · 已获取 " + std::to_string(facts.items) + " 条 · 用时 " +
                     clock_text(facts.elapsed);
  if (const auto left = time_left(facts.fetch_elapsed, facts.page, facts.pages)) {
    text += " · 预计剩余 " + clock_text(*left);
  }
  return text;
}

}  // namespace loomhaven::cli
