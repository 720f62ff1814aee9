// "全部导出": every list in every format and the offline site, written on a worker thread
// while the window goes on. Each step is told on the status line as it starts, and one
// report names the folder at the end. A press while it runs does nothing.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>
#include <mutex>

#include "app/app_services.h"
#include "app/background_work.h"
#include "app/login_scope.h"

namespace loomhaven {

class ExportAllAction : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its export of everything")
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  // `export_order` is held while files are written, so that this and the list pages'
  // exports never write at the same time.
  ExportAllAction(const AppServices& services, StatusSink& status, BackgroundWork& work,
                  std::mutex& export_order, QObject* parent = nullptr);

  bool running() const { return running_; }

  // Writes everything `scope` holds; ignored while a run is going on.
  void start(std::shared_ptr<LoginScope> scope);

 signals:
  void runningChanged();

 private:
  void set_running(bool running);

  const AppServices& services_;
  StatusSink& status_;
  BackgroundWork& work_;
  std::mutex& export_order_;
  bool running_ = false;
};

}  // namespace loomhaven
