/*
 * Supplies a page's two picture lookups from an archive: one maps a picture's address to a local
 * file URL, the other a person's uin to a data URL of the stored avatar. Both answer with an empty
 * string when nothing is kept.
 */
#include "app/offline_pictures.h"

#include <QUrl>
#include <map>
#include <mutex>
#include <string>

#include "archive/local_pictures.h"
#include "views/archive_rows.h"

namespace loomhaven {

namespace {

// Each avatar is read from the archive and encoded once; pages ask again at every page.
class AvatarCache {
 public:
  explicit AvatarCache(std::shared_ptr<ArchiveSession> archive) : archive_(std::move(archive)) {}

  QString source(const std::string& uin) {
    // Held through the archive read as well, so two callers asking for the same person cannot both
    // load the avatar.
    const std::lock_guard lock(mutex_);
    const auto known = sources_.find(uin);
    if (known != sources_.end()) return known->second;
    const std::optional<std::string> bytes =
        uin.empty() ? std::nullopt : archive_->stored_avatar(uin);
    QString source = bytes && !bytes->empty() ? picture_data_url(*bytes) : QString{};
    // Misses are stored too, as empty strings, so a person without an avatar costs one archive
    // read and not one per page.
    sources_.emplace(uin, source);
    return source;
  }

 private:
  std::shared_ptr<ArchiveSession> archive_;
  std::mutex mutex_;
  std::map<std::string, QString> sources_;
};

}  // namespace

PictureSources offline_picture_sources(std::shared_ptr<ArchiveSession> archive) {
  PictureSources sources;
  // The folder is copied here, while `archive` still holds the session; the avatar lookup below
  // moves it away.
  sources.picture = [folder = archive->folder()](const std::string& address) {
    const auto file = local_picture(folder, address);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())).toString()
                : QString{};
  };
  // Shared, so that copies of the returned sources use the same cache.
  sources.avatar = [cache = std::make_shared<AvatarCache>(std::move(archive))](
                       const std::string& uin) { return cache->source(uin); };
  return sources;
}

}  // namespace loomhaven
