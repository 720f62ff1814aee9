/*
 * Turns messages into tiles of a picture address and a save name, leaving out null messages and
 * those without a picture. Search results and the full list go through the same picture_rows, and
 * all_messages_ is never altered, so show_all can rebuild the wall from it.
 */
#include "views/picture_wall_model.h"

namespace loomhaven {

namespace {

std::vector<PictureRow> picture_rows(const std::vector<MessagePtr>& messages) {
  std::vector<PictureRow> rows;
  for (const MessagePtr& message : messages) {
    if (!message) continue;
    QString picture = shown_picture(*message);
    if (picture.isEmpty()) continue;
    rows.push_back(PictureRow{std::move(picture), picture_save_name(*message)});
  }
  return rows;
}

}  // namespace

PictureWallModel::PictureWallModel(std::vector<MessagePtr> all_messages, PictureSources sources,
                                   QObject* parent)
    : RowListModel(parent),
      all_messages_(std::move(all_messages)),
      sources_(std::move(sources)),
      image_actions_(new ImageActions(this)) {
  // Reads the member, since the parameter of nearly the same name has already been moved from.
  set_rows(picture_rows(all_messages_));
}

void PictureWallModel::set_search(SearchFilterModel* search) {
  search_ = search;
  // As a child of the model, the bar is deleted together with it.
  if (search_) search_->setParent(this);
}

void PictureWallModel::show_messages(const std::vector<MessagePtr>& messages) {
  set_rows(picture_rows(messages));
}

void PictureWallModel::show_all() { set_rows(picture_rows(all_messages_)); }

QVariant PictureWallModel::value(const PictureRow& row, int role) const {
  switch (role) {
    case PictureRole:
    case Qt::DisplayRole:
      return row.picture;
    case PictureSourceRole:
      // Resolved anew at each read and not stored in the row.
      return sources_.picture_source(row.picture);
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
