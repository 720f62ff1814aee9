/*
 * Formats reports on whatever thread makes them and shows them in a QObject whose properties the
 * window binds to. A report passes through the log file, the optional failure stream and then the
 * event queue of the line's thread, where show() sets the text and colour and signals the change.
 * Progress takes a separate path with its own signal, so reports leave it alone.
 */
#include "app/status_line.h"

#include <QMetaObject>
#include <fstream>

#include "model/printable_text.h"

namespace loomhaven {

QColor material_colour(StatusColour colour) {
  switch (colour) {
    case StatusColour::green:
      return {0x4C, 0xAF, 0x50};
    case StatusColour::red:
      return {0xF4, 0x43, 0x36};
    case StatusColour::yellow:
      return {0xFF, 0xEB, 0x3B};
    case StatusColour::blue:
      // Blue shares the final return, which also serves a value outside the enum.
      break;
  }
  return {0x21, 0x96, 0xF3};
}

StatusLine::StatusLine(QObject* parent)
    : QObject(parent), colour_(material_colour(StatusColour::blue)) {}

void StatusLine::show(const QString& text, StatusColour colour) {
  text_ = text;
  colour_ = material_colour(colour);
  emit changed();
}

void StatusLine::show_progress(const QString& text) {
  // Repeated progress text sends no signal, whereas show() signals each time.
  if (text == progress_) return;
  progress_ = text;
  emit progressChanged();
}

QueuedStatusSink::QueuedStatusSink(StatusLine& line, const Clock& clock,
                                   std::filesystem::path log_file, std::FILE* failures)
    : line_(line), clock_(clock), log_file_(std::move(log_file)), failures_(failures) {}

void QueuedStatusSink::report(std::string_view message, std::string_view type) {
  const std::lock_guard lock(order_);
  // Read once, so the log line and the status line carry the same time.
  const DateTime now = clock_.now_local();
  if (!log_file_.empty()) {
    // A log that cannot be written must not stop the report from showing.
    std::ofstream file(log_file_, std::ios::app | std::ios::binary);
    // The stream is opened for each report and closed at the end of this block, so the line is
    // handed to the system before the report is shown. A failed open or write only sets the
    // stream's state and does not throw.
    file << format_log_file_line(now, message) << '\n';
  }
  const std::string formatted = format_status_line(now, type, message);
  if (failures_ != nullptr && type == status::error) write_printable(failures_, formatted + "\n");
  const QString text = QString::fromStdString(formatted);
  const StatusColour colour = status_colour(type);
  StatusLine* line = &line_;
  // Text and colour are captured by value because the caller's views may be gone when the lambda
  // runs. With the line as context object, Qt drops the call if the line is destroyed first.
  QMetaObject::invokeMethod(
      line, [line, text, colour] { line->show(text, colour); }, Qt::QueuedConnection);
}

}  // namespace loomhaven
