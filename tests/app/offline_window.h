// The window's logic over archives written by the core, with no network: every request
// refused and counted, the reports kept in a log file, and an archive of the start page
// opened without a login.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtTest/QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/app_controller.h"
#include "app/settings_storage.h"
#include "archive_filler/generated_archive.h"
#include "fakeqzone/pictures.h"
#include "support/scripted_http.h"
#include "support/temp_files.h"
#include "views/summary_model.h"

namespace loomhaven::testing {

// Every address at a port nothing listens on, but the logo of the user box, which the
// window shows before any archive is open: a file.
inline Endpoints nowhere(const std::filesystem::path& base) {
  Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
  std::ofstream(base / "logo.png", std::ios::binary) << fakeqzone::keyed_png(3, 80);
  endpoints.logo = QUrl::fromLocalFile(QString::fromStdString((base / "logo.png").string()))
                       .toString()
                       .toStdString();
  return endpoints;
}

// The window's logic with its reports kept in a log file, and no network.
struct OfflineWindow {
  explicit OfflineWindow(const std::filesystem::path& base)
      : network([](const HttpRequest&) -> HttpResponse { throw HttpError("no network here"); }),
        storage(QString::fromStdString((base / "settings.ini").string())) {
    AppServices services(network, nowhere(base), system_clock(), sleeper, storage);
    services.platform = [base] { return PlatformInfo{"Linux", base, base}; };
    services.debug = true;
    services.log_file = base / "log.txt";
    log_file = services.log_file;
    app = std::make_unique<AppController>(std::move(services));
  }
  ~OfflineWindow() { app->shutdown(); }

  // Every report so far, without its time.
  QStringList reports() const {
    QFile file(QString::fromStdString(log_file.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
      lines << line.section(QStringLiteral("] - "), 1);
    }
    return lines;
  }
  int reports_starting(const QString& start) const {
    int count = 0;
    for (const QString& line : reports()) count += line.startsWith(start) ? 1 : 0;
    return count;
  }

  ScriptedHttp network;
  RealSleeper sleeper;
  SettingsClientStorage storage;
  std::filesystem::path log_file;
  std::unique_ptr<AppController> app;
};

inline int row_of(const ArchiveListModel& model, const QString& nickname) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.data(model.index(row), ArchiveListModel::NicknameRole).toString() == nickname) {
      return row;
    }
  }
  return -1;
}

inline bool open_archive(OfflineWindow& w, const QString& nickname) {
  ArchiveListModel& model = *w.app->archives();
  if (!QTest::qWaitFor([&] { return !model.loading() && row_of(model, nickname) >= 0; })) {
    return false;
  }
  model.open(row_of(model, nickname));
  return QTest::qWaitFor([&] {
    return !w.app->navigation()->locked() && qobject_cast<SummaryModel*>(w.app->page()) != nullptr;
  });
}

}  // namespace loomhaven::testing
