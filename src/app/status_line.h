// The status line at the bottom of the window, and the status sink that feeds it from
// any thread: each report is formatted when it is made and carried over to the UI thread
// in the order made. Debug builds also append each report to a log file; failures are
// printed as well (standard output in the application), cleaned of control characters.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "model/status.h"
#include "model/timing.h"

namespace loomhaven {

class StatusLine : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its status line")
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QColor colour READ colour NOTIFY changed)
  // A long piece of work in progress (the pictures of an HTML export), shown beside the
  // reports and kept while they come and go; empty when there is none.
  Q_PROPERTY(QString progress READ progress NOTIFY progressChanged)

 public:
  explicit StatusLine(QObject* parent = nullptr);

  QString text() const { return text_; }
  QColor colour() const { return colour_; }
  QString progress() const { return progress_; }
  void show(const QString& text, StatusColour colour);
  void show_progress(const QString& text);

 signals:
  void changed();
  void progressChanged();

 private:
  QString text_;
  QColor colour_;
  QString progress_;
};

// The Material primary shades of the four status colours.
QColor material_colour(StatusColour colour);

class QueuedStatusSink final : public StatusSink {
 public:
  // `log_file` empty: no file, as in release builds. `failures`: where each ERROR report
  // is printed too, as its status line reads; none when null.
  QueuedStatusSink(StatusLine& line, const Clock& clock, std::filesystem::path log_file = {},
                   std::FILE* failures = nullptr);

 protected:
  void report(std::string_view message, std::string_view type) override;

 private:
  StatusLine& line_;
  const Clock& clock_;
  std::filesystem::path log_file_;
  std::FILE* failures_;
  // Held from formatting to posting, so that the UI sees reports in the order made.
  std::mutex order_;
};

}  // namespace loomhaven
