#include "cli/cli_views.h"

#include "cli/progress_line.h"

namespace loomhaven::cli {

void TerminalStatus::report(std::string_view message, std::string_view type) {
  {
    const std::lock_guard lock(mutex_);
    // The type is part of the key, so the same message under another type is printed again. Only a
    // repeat of the latest line is dropped: A, A, B, A prints A, B, A.
    std::string key{type};
    key += '\n';
    key += message;
    if (key == last_line_key_) return;
    last_line_key_ = std::move(key);
    // Later reports of other types leave this text in place, so run_export can still quote it at
    // the end.
    if (type == status::error) last_error_ = message;
  }
  terminal_.line(format_status_line(clock_.now_local(), type, message));
}

std::string TerminalStatus::last_error() const {
  const std::lock_guard lock(mutex_);
  return last_error_;
}

void TerminalUserBox::set_name(const std::string& name) { terminal_.line("已登录：" + name); }

void TerminalHarvest::counting() {
  const std::lock_guard lock(mutex_);
  began_ = std::chrono::steady_clock::now();
  started_ = true;
  draw_locked();
}

void TerminalHarvest::total_known(const HarvestTotal& total) {
  const std::lock_guard lock(mutex_);
  // A resume or an update has no probe: its first event is this one.
  if (!started_) {
    began_ = std::chrono::steady_clock::now();
    started_ = true;
  }
  pages_ = total.pages;
  page_ = total.first_page;
  first_page_ = total.first_page;
  // This second clock leaves the probe out: after a 5 s probe and 20 s of pages, elapsed is 25 s
  // and fetch_elapsed 20 s.
  fetch_began_ = std::chrono::steady_clock::now();
  draw_locked();
}

void TerminalHarvest::page_done(const HarvestPage& page) {
  const std::lock_guard lock(mutex_);
  page_ = page.index + 1;
  pages_ = page.pages;
  items_ += page.items;
  draw_locked();
}

void TerminalHarvest::source_progress(const SourceProgress& progress) {
  const std::lock_guard lock(mutex_);
  if (!started_) {
    began_ = std::chrono::steady_clock::now();
    started_ = true;
  }
  source_ = source_progress_text(progress);
  draw_locked();
}

void TerminalHarvest::finished(const HarvestEnd& end) {
  const std::lock_guard lock(mutex_);
  end_ = end;
}

std::optional<HarvestEnd> TerminalHarvest::end() const {
  const std::lock_guard lock(mutex_);
  return end_;
}

void TerminalHarvest::tick() {
  const std::lock_guard lock(mutex_);
  // Once finished has stored the end, ticks no longer redraw the line.
  if (started_ && !end_) draw_locked();
}

void TerminalPictures::show(std::string_view title, const PictureProgress& progress) {
  const std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // A count of zero also marks a new list, so one with the same title as the last still restarts
  // the clock and the gate.
  if (!shown_ || progress.done == 0 || title != title_) {
    title_ = title;
    began_ = now;
    gate_ = ProgressGate{std::chrono::seconds(1)};
  }
  progress_ = progress;
  shown_ = true;
  if (gate_.pass(progress, now)) draw_locked();
}

void TerminalPictures::tick() {
  const std::lock_guard lock(mutex_);
  if (shown_ && progress_.done < progress_.total) draw_locked();
}

void TerminalPictures::draw_locked() {
  const auto spent =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began_);
  terminal_.progress(picture_progress_text(title_, progress_, spent));
}

void TerminalHarvest::draw_locked() {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const auto now = std::chrono::steady_clock::now();
  if (!source_.empty()) {
    terminal_.progress(source_ + " · 用时 " + clock_text(duration_cast<seconds>(now - began_)));
    return;
  }
  ProgressFacts facts;
  facts.pages = pages_;
  facts.page = page_;
  facts.items = items_;
  facts.elapsed = duration_cast<seconds>(now - began_);
  facts.fetch_elapsed = pages_ > 0 ? duration_cast<seconds>(now - fetch_began_) : seconds{0};
  facts.first_page = first_page_;
  terminal_.progress(progress_text(facts));
}

}  // namespace loomhaven::cli
