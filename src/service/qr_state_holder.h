// A QR code's state kept in memory: the login poller's view where no window shows it (the
// command-line exporter, tests). Safe from any thread.
#pragma once

#include <atomic>
#include <string>

#include "service/qr_login.h"

namespace loomhaven {

class QrStateHolder final : public QrStatusView {
 public:
  explicit QrStateHolder(QrState initial = QrState::new_code) : state_(initial) {}

  QrState state() const override { return state_.load(); }
  void set_state(QrState state) override { state_.store(state); }
  void refresh() override { refreshes_.fetch_add(1); }

  std::string status_text() const { return qr_status_text(state()); }
  int refreshes() const { return refreshes_.load(); }

 private:
  std::atomic<QrState> state_;
  std::atomic<int> refreshes_{0};
};

}  // namespace loomhaven
