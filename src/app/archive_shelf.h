// The start page's archives: those under the base folder, read off the UI thread whenever
// the start page is shown, and the one the user opens to browse without a login. Opening
// reads the archive's lists off the UI thread and hands them to the window; an archive that
// cannot be opened is reported and left untouched.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/background_work.h"
#include "archive/archive_session.h"
#include "model/session_state.h"
#include "views/archive_list_model.h"
#include "views/archive_rows.h"

namespace loomhaven {

class ArchiveShelf {
 public:
  // An archive opened, its lists read and post-processed.
  struct Opened {
    std::shared_ptr<ArchiveSession> archive;
    std::shared_ptr<SessionState> lists;
    // The user box: the stored avatar as a data: address (empty when none), the nickname
    // (the account number when the archive names none).
    QString avatar;
    QString name;
  };

  // The model is made a child of `model_parent`, which QML reads it through.
  ArchiveShelf(const AppServices& services, StatusSink& status, BackgroundWork& work,
               QObject* model_parent);

  ArchiveListModel* model() const { return model_; }

  // Reads the base folder again; an older reading that comes back later is dropped.
  void refresh();

  // Runs on the UI thread once an archive is open.
  std::function<void(const Opened& opened)> on_opened;
  // "更新" on a card: the window harvests that account with its kept login.
  std::function<void(const std::string& uin)> on_update;

 private:
  void open(const std::string& file);
  void forget_login(const ArchiveRow& row);
  void set_daily_update(const ArchiveRow& row, bool on, const QString& time);

  const AppServices& services_;
  StatusSink& status_;
  BackgroundWork& work_;
  ArchiveListModel* model_;
  std::uint64_t reading_ = 0;
};

}  // namespace loomhaven
