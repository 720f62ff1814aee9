// The terminal's side of a login: where the core's reports, the QR status, the user box
// and the harvest's progress go when there is no window.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "account/after_login.h"
#include "cli/terminal.h"
#include "export/picture_progress.h"
#include "harvest/harvest_driver.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/login_poller.h"
#include "service/profile.h"
#include "service/qr_login.h"

namespace loomhaven::cli {

// Status reports as status-line texts on standard error. The login poller repeats the
// unchanged QR state every two seconds; a repeat of the line just printed is left out.
class TerminalStatus final : public StatusSink {
 public:
  TerminalStatus(Terminal& terminal, const Clock& clock) : terminal_(terminal), clock_(clock) {}
  std::string last_error() const;

 protected:
  void report(std::string_view message, std::string_view type) override;

 private:
  Terminal& terminal_;
  const Clock& clock_;
  mutable std::mutex mutex_;
  std::string last_line_key_;
  std::string last_error_;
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

// The progress line: the harvest's events say how many pages there are, which one is done
// and how many items came; a ticker redraws it between pages as the time moves on.
class TerminalHarvest final : public LoginPageView, public HarvestListener {
 public:
  explicit TerminalHarvest(Terminal& terminal) : terminal_(terminal) {}

  HarvestListener& show_login_content() override { return *this; }
  void counting() override;
  void total_known(const HarvestTotal& total) override;
  void page_done(const HarvestPage& page) override;
  void source_progress(const SourceProgress& progress) override;
  void finished(const HarvestEnd& end) override;

  void tick();
  bool started() const { return started_.load(); }
  // Nothing while the harvest has not ended (or never began).
  std::optional<HarvestEnd> end() const;

 private:
  void draw_locked();

  Terminal& terminal_;
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point fetch_began_;
  long long pages_ = 0;  // 0 while the probe runs
  long long page_ = 0;
  long long first_page_ = 0;
  std::size_t items_ = 0;
  // Once the owner's lists are walked: "全部说说 40/96", which the line shows from then on.
  std::string source_;
  std::optional<HarvestEnd> end_;
  std::atomic<bool> started_{false};
};

// The terminal keeps no client storage: the feed's size is shown, not remembered.
class NoClientStorage final : public ClientStorage {
 public:
  void set_number(const std::string& /*key*/, long long /*value*/) override {}
};

// The progress line of the HTML pages' picture downloads: pictures done of all, with the
// time spent on this list's pictures and the time left. Drawn at most about once a
// second, so that a log of standard error does not get a line for every picture.
class TerminalPictures {
 public:
  explicit TerminalPictures(Terminal& terminal) : terminal_(terminal) {}
  void show(std::string_view title, const PictureProgress& progress);
  // Redraws the line (the time spent moves on while a picture is slow to come).
  void tick();

 private:
  void draw_locked();

  Terminal& terminal_;
  std::mutex mutex_;
  std::string title_;
  PictureProgress progress_;
  std::chrono::steady_clock::time_point began_;
  bool shown_ = false;
  ProgressGate gate_{std::chrono::seconds(1)};
};

}  // namespace loomhaven::cli
