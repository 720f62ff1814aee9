// The in-place progress line of a harvest: page i of n, items so far, elapsed time and
// an estimate of the time left.
#pragma once

#include <chrono>
#include <string>

#include "model/progress_time.h"

namespace loomhaven::cli {

struct ProgressFacts {
  long long page = 0;   // 1-based page just done; 0 while none is
  long long pages = 0;  // 0 while the size of the feed is still being probed
  std::size_t items = 0;
  std::chrono::seconds elapsed{0};        // since the harvest began, probe included
  std::chrono::seconds fetch_elapsed{0};  // since the first page was asked for
  long long first_page = 0;               // where this run began (a resume goes on mid-feed)
};

// "第 3/10 页 · 已获取 212 条 · 用时 0:31 · 预计剩余 1:12" (or "探测消息数量中 · 用时 0:05").
std::string progress_text(const ProgressFacts& facts);

}  // namespace loomhaven::cli
