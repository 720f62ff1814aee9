// The terminal's side of a login: where the core's reports, the QR status, the user box
// and the harvest's progress go when there is no window.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "cli/terminal.h"
#include "harvest/harvest_driver.h"
#include "harvest/login_flow.h"
#include "model/session_state.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/profile.h"
#include "service/qr_login.h"

namespace loomhaven::cli {

// Status reports as status-line texts on standard error. The login poller repeats the
// unchanged QR state every two seconds; a repeat of the line just printed is left out.
class TerminalStatus final : public StatusSink {
 public:
  TerminalStatus(Terminal& terminal, const Clock& clock) : terminal_(terminal), clock_(clock) {}
  bool harvest_succeeded() const { return harvest_succeeded_.load(); }
  std::string last_error() const;

 protected:
  void report(std::string_view message, std::string_view type) override;

 private:
  Terminal& terminal_;
  const Clock& clock_;
  mutable std::mutex mutex_;
  std::string last_line_key_;
  std::string last_error_;
  std::atomic<bool> harvest_succeeded_{false};
};

class TerminalUserBox final : public UserBox {
 public:
  explicit TerminalUserBox(Terminal& terminal) : terminal_(terminal) {}
  void set_avatar(const std::string&) override {}
  void set_name(const std::string& name) override;
  void refresh() override {}

 private:
  Terminal& terminal_;
};

// The progress view and the client storage in one: the probe's count (stored under
// "{uin}_message_count") tells how many pages the progress line counts.
class TerminalHarvest final : public LoginPageView, public HarvestView, public ClientStorage {
 public:
  TerminalHarvest(Terminal& terminal, const SessionState& state);

  HarvestView& show_login_content() override { return *this; }
  void set_progress_text(const std::string& text) override;
  void set_progress(double fraction) override;
  void clear_page() override {}
  void unlock_tabs() override {}
  void show_summary() override { finished_ = true; }
  void set_number(const std::string& key, long long value) override;

  // Redraws the progress line (the elapsed time moves on between pages).
  void tick();
  bool started() const { return started_.load(); }
  bool finished() const { return finished_.load(); }

 private:
  void draw_locked();

  Terminal& terminal_;
  const SessionState& state_;
  std::mutex mutex_;
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point fetch_began_;
  bool fetching_ = false;
  long long count_ = -1;
  bool count_known_ = false;
  long long page_ = 0;
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace loomhaven::cli
