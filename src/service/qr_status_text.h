// A QR status text kept in memory: the login poller's view where no window shows it (the
// command-line exporter, tests). Safe from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "service/qr_login.h"

namespace loomhaven {

class QrStatusText final : public QrStatusView {
 public:
  explicit QrStatusText(std::string initial = "二维码状态：等待扫描") : text_(std::move(initial)) {}

  std::string status_text() const override {
    const std::lock_guard lock(mutex_);
    return text_;
  }
  void set_status_text(const std::string& text) override {
    const std::lock_guard lock(mutex_);
    text_ = text;
  }
  void refresh() override { refreshes_.fetch_add(1); }
  int refreshes() const { return refreshes_.load(); }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::atomic<int> refreshes_{0};
};

}  // namespace loomhaven
