// The desktop's parts as tests hold them: a keyring in memory, present or not, and a
// notifier and a launcher that record what they were told. Any thread may call them.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_notifier.h"
#include "desktop/kept_logins.h"
#include "desktop/launcher_progress.h"

namespace loomhaven::testing {

class MemoryKeptLogins final : public desktop::KeptLogins {
 public:
  desktop::KeyringState state() override {
    const std::lock_guard lock(mutex_);
    return {available_, available_ ? "" : "测试中没有钥匙串"};
  }
  bool store(const std::string& uin, const CookieMap& cookies) override {
    const std::lock_guard lock(mutex_);
    if (!available_) return false;
    kept_[uin] = cookies;
    return true;
  }
  std::optional<CookieMap> load(const std::string& uin) override {
    const std::lock_guard lock(mutex_);
    const auto found = kept_.find(uin);
    if (!available_ || found == kept_.end()) return std::nullopt;
    return found->second;
  }
  void forget(const std::string& uin) override {
    const std::lock_guard lock(mutex_);
    kept_.erase(uin);
  }

  void set_available(bool available) {
    const std::lock_guard lock(mutex_);
    available_ = available;
  }
  bool holds(const std::string& uin) {
    const std::lock_guard lock(mutex_);
    return kept_.contains(uin);
  }

 private:
  std::mutex mutex_;
  bool available_ = true;
  std::map<std::string, CookieMap> kept_;
};

class RecordingNotifier final : public desktop::DesktopNotifier {
 public:
  bool notify(const std::string& body) override {
    const std::lock_guard lock(mutex_);
    shown_.push_back(body);
    return true;
  }
  std::vector<std::string> shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> shown_;
};

// Each fraction shown, and -1 for each time the progress was taken off.
class RecordingLauncher final : public desktop::LauncherProgress {
 public:
  void show(double fraction) override {
    const std::lock_guard lock(mutex_);
    told_.push_back(fraction);
  }
  void hide() override {
    const std::lock_guard lock(mutex_);
    told_.push_back(-1.0);
  }
  std::vector<double> told() const {
    const std::lock_guard lock(mutex_);
    return told_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<double> told_;
};

}  // namespace loomhaven::testing
