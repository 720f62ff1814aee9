/*
 * Builds the text of the progress line from a snapshot of facts, and holds no state of its own.
 */
#include "cli/progress_line.h"

namespace loomhaven::cli {

std::string progress_text(const ProgressFacts& facts) {
  if (facts.pages <= 0) return "探测消息数量中 · 用时 " + clock_text(facts.elapsed);
  std::string text = "第 " + std::to_string(facts.page) + "/" + std::to_string(facts.pages) +
                     " 页 · 已获取 " + std::to_string(facts.items) + " 条 · 用时 " +
                     clock_text(facts.elapsed);
  // Pages before first_page cost this run no time, so both counts leave them out: begun at 40 and
  // now at 50 of 100, the estimate rests on 10 of 60.
  if (const auto left = time_left(facts.fetch_elapsed, facts.page - facts.first_page,
                                  facts.pages - facts.first_page)) {
    text += " · 预计剩余 " + clock_text(*left);
  }
  return text;
}

}  // namespace loomhaven::cli
