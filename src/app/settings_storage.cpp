/*
 * Stores and reads whole numbers by key through a QSettings object that lives for one call only.
 * Both methods share just the path, which decides between the application's own settings and an
 * INI file.
 */
#include "app/settings_storage.h"

#include <QSettings>
#include <memory>

namespace loomhaven {

namespace {

std::unique_ptr<QSettings> open_settings(const QString& ini_path) {
  if (ini_path.isEmpty()) return std::make_unique<QSettings>();
  return std::make_unique<QSettings>(ini_path, QSettings::IniFormat);
}

}  // namespace

void SettingsClientStorage::set_number(const std::string& key, long long value) {
  auto settings = open_settings(ini_path_);
  settings->setValue(QString::fromStdString(key), static_cast<qlonglong>(value));
  // Writes the value out now, so the next call, which opens another object, finds it in storage.
  settings->sync();
}

std::optional<long long> SettingsClientStorage::number(const std::string& key) const {
  auto settings = open_settings(ini_path_);
  const QVariant value = settings->value(QString::fromStdString(key));
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  // An INI file gives its values back as text, so "42" reads as 42, while text that is no number
  // gives nothing, just as a missing key does.
  if (!value.isValid() || !ok) return std::nullopt;
  return static_cast<long long>(number);
}

}  // namespace loomhaven
