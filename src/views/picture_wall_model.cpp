/*
 * Makes the wall's tiles from pictures_, which keeps the full list while the rows hold either all
 * of it or a search's part. Rows are copies of the texts they need, so replacing pictures_ leaves
 * the shown tiles valid. Where a tile is shown from is decided in value(), when the view asks for
 * that role.
 */
#include "views/picture_wall_model.h"

#include <QUrl>

#include "archive/local_pictures.h"

namespace loomhaven {

namespace {

// A message's picture takes its save name from the message. A post's takes the post's time, or its
// tid when there is no time, plus the number if the post has several: the second of three ends in
// " (2)".
PictureRow picture_row(const memories::WallPicture& p) {
  const QString address = QString::fromStdString(p.address);
  const QString shown = QString::fromStdString(p.shown_address);
  if (p.message) return PictureRow{address, picture_save_name(*p.message), shown};
  // A post's pictures share its time: the number keeps their files apart.
  QString name = p.time ? QString::fromStdString(p.time->to_text_seconds())
                        : QString::fromStdString(p.post_tid);
  if (p.of > 1) name += QStringLiteral(" (%1)").arg(p.number);
  return PictureRow{address, name, shown};
}

template <class Keep>
std::vector<PictureRow> picture_rows(const std::vector<memories::WallPicture>& pictures,
                                     Keep keep) {
  std::vector<PictureRow> rows;
  rows.reserve(pictures.size());
  for (const memories::WallPicture& p : pictures) {
    if (keep(p)) rows.push_back(picture_row(p));
  }
  return rows;
}

std::vector<PictureRow> every_row(const std::vector<memories::WallPicture>& pictures) {
  return picture_rows(pictures, [](const memories::WallPicture&) { return true; });
}

}  // namespace

PictureWallModel::PictureWallModel(std::vector<memories::WallPicture> pictures, std::string folder,
                                   PictureSources sources, QObject* parent)
    : RowListModel(parent),
      pictures_(std::move(pictures)),
      folder_(std::move(folder)),
      sources_(std::move(sources)),
      image_actions_(new ImageActions(this)) {
  // Built from the member, because the parameter of nearly the same name has been moved from by
  // now.
  set_rows(every_row(pictures_));
}

void PictureWallModel::set_search(SearchFilterModel* search) {
  search_ = search;
  // Becoming the parent ties the bar's lifetime to the wall's; null is accepted and means no bar.
  if (search_) search_->setParent(this);
}

void PictureWallModel::set_pictures(std::vector<memories::WallPicture> pictures) {
  pictures_ = std::move(pictures);
  // A search shown keeps its tiles; clearing it shows the whole wall as it is now.
  if (search_ == nullptr || !search_->active()) set_rows(every_row(pictures_));
}

// Messages are matched by object address, not by content, so `messages` must point to the same
// objects the wall's pictures hold; an equal copy would match nothing. Posts are matched by tid.
// Filtering pictures_ rather than the rows shown keeps the wall's order and lets one search follow
// another without clearing first.
void PictureWallModel::show_found(const std::vector<MessagePtr>& messages,
                                  const std::unordered_set<std::string>& post_tids) {
  std::unordered_set<const Message*> found;
  for (const MessagePtr& m : messages) found.insert(m.get());
  set_rows(picture_rows(pictures_, [&](const memories::WallPicture& p) {
    return p.message ? found.contains(p.message.get()) : post_tids.contains(p.post_tid);
  }));
}

void PictureWallModel::show_all() { set_rows(every_row(pictures_)); }

QVariant PictureWallModel::value(const PictureRow& row, int role) const {
  switch (role) {
    case PictureRole:
    case Qt::DisplayRole:
      return row.picture;
    case PictureSourceRole:
      // At the size it was saved; without a file, as the window shows web pictures.
      if (!folder_.empty()) {
        // The file is looked up by the picture's own address, while the fallback below uses
        // shown_address. The lookup runs on each request for the role, so a file saved later is
        // found the next time the view asks.
        if (const auto file = local_picture(folder_, row.picture.toStdString())) {
          return QUrl::fromLocalFile(QString::fromStdString(file->string())).toString();
        }
      }
      return sources_.picture_source(row.shown_address);
    case SaveNameRole:
      return row.save_name;
    default:
      return {};
  }
}

QHash<int, QByteArray> PictureWallModel::roleNames() const {
  return {
      {PictureRole, "picture"}, {PictureSourceRole, "pictureSource"}, {SaveNameRole, "saveName"}};
}

}  // namespace loomhaven
