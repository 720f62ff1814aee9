// The in-place progress line of a harvest: page i of n, items so far, elapsed time and
// an estimate of the time left.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace loomhaven::cli {

// "12:05" for 12 minutes 5 seconds; "1:02:03" past an hour.
std::string clock_text(std::chrono::seconds duration);

// The estimate from the pages done so far: their average time for each page still to
// come. Nothing before the first page is done.
std::optional<std::chrono::seconds> time_left(std::chrono::seconds elapsed, long long pages_done,
                                              long long pages_total);

struct ProgressFacts {
  long long page = 0;   // 1-based page just done; 0 while none is
  long long pages = 0;  // 0 while the size of the feed is still being probed
  std::size_t items = 0;
  std::chrono::seconds elapsed{0};        // since the harvest began, probe included
  std::chrono::seconds fetch_elapsed{0};  // since the first page was asked for
};

// "第 3/10 页 · 已获取 212 条 · 用时 0:31 · 预计剩余 1:12" (or "探测消息数量中 · 用时 0:05").
std::string progress_text(const ProgressFacts& facts);

}  // namespace loomhaven::cli
