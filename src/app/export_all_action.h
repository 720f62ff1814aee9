// "全部导出": every list in every format, the posts and the guestbook that the account's
// archive holds, and the offline site, written on a worker thread while the window goes on.
// Each step is told on the status line as it starts, and one report names the folder at the
// end. A press while it runs does nothing.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "app/background_work.h"
#include "app/desktop_notices.h"
#include "app/list_exports.h"
#include "app/login_scope.h"

namespace loomhaven {

class ExportAllAction : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its export of everything")
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  // Each file is written in the turns of `exports`, so that this and the list pages'
  // exports never write at the same time.
  ExportAllAction(StatusSink& status, BackgroundWork& work, ListExports& exports,
                  DesktopNotices& notices, QObject* parent = nullptr);

  bool running() const { return running_; }

  // Writes everything `scope` holds; ignored while a run is going on.
  void start(const std::shared_ptr<LoginScope>& scope);

 signals:
  void runningChanged();

 private:
  void set_running(bool running);

  StatusSink& status_;
  BackgroundWork& work_;
  ListExports& exports_;
  DesktopNotices& notices_;
  bool running_ = false;
};

}  // namespace loomhaven
