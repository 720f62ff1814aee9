// The announcement the content area shows at start. It is fetched off the UI thread, so
// that a slow host cannot hold the window: until it arrives the area shows that it is
// loading, and after any failure the fallback text.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "app/background_work.h"
#include "model/endpoints.h"
#include "service/http_client.h"

namespace loomhaven {

class AnnouncementModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its announcement")
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

 public:
  explicit AnnouncementModel(QObject* parent = nullptr) : QObject(parent) {}

  QString text() const { return text_; }
  bool loading() const { return loading_; }

  // Starts the fetch (3-second limits) on a worker; the text arrives with changed().
  void load(BackgroundWork& work, HttpClient& http, const Endpoints& endpoints);
  void set_text(const QString& text);

 signals:
  void changed();

 private:
  QString text_;
  bool loading_ = false;
};

}  // namespace loomhaven
