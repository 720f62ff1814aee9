// The client storage on the toolkit's persistent settings. Safe to call from a worker
// thread: every call opens its own settings object, as Qt allows across threads.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "harvest/harvest_driver.h"

namespace loomhaven {

class SettingsClientStorage final : public ClientStorage {
 public:
  // Empty path: the application's own settings (organisation and name of the app).
  explicit SettingsClientStorage(QString ini_path = {}) : ini_path_(std::move(ini_path)) {}

  void set_number(const std::string& key, long long value) override;
  // Nothing when the key was never stored.
  std::optional<long long> number(const std::string& key) const;

 private:
  QString ini_path_;
};

}  // namespace loomhaven
