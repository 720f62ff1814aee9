#include "cli/cli_views.h"

#include <cmath>

#include "cli/progress_line.h"

namespace loomhaven::cli {

void TerminalStatus::report(std::string_view message, std::string_view type) {
  {
    const std::lock_guard lock(mutex_);
    std::string key{type};
    key += '\n';
    key += message;
    if (key == last_line_key_) return;
    last_line_key_ = std::move(key);
    if (type == status::error) last_error_ = message;
  }
  if (type == status::success && message == "获取成功！") harvest_succeeded_ = true;
  terminal_.line(format_status_line(clock_.now_local(), type, message));
}

std::string TerminalStatus::last_error() const {
  const std::lock_guard lock(mutex_);
  return last_error_;
}

void TerminalUserBox::set_name(const std::string& name) { terminal_.line("已登录：" + name); }

TerminalHarvest::TerminalHarvest(Terminal& terminal, const SessionState& state)
    : terminal_(terminal), state_(state) {}

void TerminalHarvest::set_progress_text(const std::string& text) {
  const std::lock_guard lock(mutex_);
  if (!started_) {
    started_ = true;
    began_ = std::chrono::steady_clock::now();
  }
  if (text == "获取空间消息列表中...") {
    fetching_ = true;
    fetch_began_ = std::chrono::steady_clock::now();
  }
  draw_locked();
}

void TerminalHarvest::set_number(const std::string& /*key*/, long long value) {
  const std::lock_guard lock(mutex_);
  count_ = value;
  count_known_ = true;
}

void TerminalHarvest::set_progress(double fraction) {
  const std::lock_guard lock(mutex_);
  // The driver reports page i as i / (count / 100); below 100 items there is one page.
  const long long steps = count_ / 100;
  page_ = (steps > 0 ? std::llround(fraction * static_cast<double>(steps)) : 0) + 1;
  draw_locked();
}

void TerminalHarvest::tick() {
  const std::lock_guard lock(mutex_);
  if (started_ && !finished_) draw_locked();
}

void TerminalHarvest::draw_locked() {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const auto now = std::chrono::steady_clock::now();
  ProgressFacts facts;
  facts.pages = count_known_ && fetching_ ? count_ / 100 + 1 : 0;
  facts.page = page_;
  {
    const std::lock_guard lock(state_.mutex);
    facts.items = state_.all_messages.size();
  }
  facts.elapsed = duration_cast<seconds>(now - began_);
  facts.fetch_elapsed = fetching_ ? duration_cast<seconds>(now - fetch_began_) : seconds{0};
  terminal_.progress(progress_text(facts));
}

}  // namespace loomhaven::cli
