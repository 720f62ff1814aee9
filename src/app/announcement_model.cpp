/*
 * Raises the loading flag, fetches off the UI thread, and lets set_text store the answer and clear
 * the flag in one change.
 */
#include "app/announcement_model.h"

#include "app/announcement.h"
#include "views/qt_text.h"

namespace loomhaven {

void AnnouncementModel::load(BackgroundWork& work, HttpClient& http, const Endpoints& endpoints) {
  loading_ = true;
  emit changed();
  const bool started = work.run_then(
      this, [&http, endpoints] { return fetch_announcement(http, endpoints); },
      [](AnnouncementModel& model, const std::string& text) {
        model.set_text(QString::fromStdString(text));
      });
  // Refused work never calls back, so loading has to be ended here.
  if (!started) set_text(to_qstring(announcement_fallback));
}

void AnnouncementModel::set_text(const QString& text) {
  text_ = text;
  loading_ = false;
  emit changed();
}

}  // namespace loomhaven
