// The picture wall's tiles: every picture the archive holds, each once, newest first (the
// feed's, and the owner's posts' once they are read; see memories/wall_pictures.h). The
// grid makes a tile's item only while it is in view, so that a harvest of tens of
// thousands of pictures opens at once; where a tile's picture is shown from (the saved file
// when the account's folder holds it) is worked out then too. A search shows the tiles of
// the messages and posts it found, and clearing it all of them again.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

#include <unordered_set>

#include "memories/wall_pictures.h"
#include "model/records.h"
#include "views/card_rows.h"
#include "views/image_actions.h"
#include "views/picture_sources.h"
#include "views/row_list_model.h"
#include "views/search_filter_model.h"

namespace loomhaven {

class PictureWallModel : public RowListModel<PictureRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The picture wall is made by the application")
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)
  // The wall's search bar; none where the wall is shown without one.
  Q_PROPERTY(loomhaven::SearchFilterModel* search READ search CONSTANT)

 public:
  enum Role { PictureRole = Qt::UserRole + 1, PictureSourceRole, SaveNameRole };

  // `folder`: the account's folder, whose saved pictures are shown first.
  explicit PictureWallModel(std::vector<memories::WallPicture> pictures, std::string folder = {},
                            PictureSources sources = {}, QObject* parent = nullptr);

  ImageActions* imageActions() const { return image_actions_; }
  SearchFilterModel* search() const { return search_; }
  // Takes the bar over; set before the wall is shown.
  void set_search(SearchFilterModel* search);

  // Every picture again, now these (the posts' come later than the feed's).
  void set_pictures(std::vector<memories::WallPicture> pictures);
  // The tiles of these messages and posts (by tid), in the wall's order: a search's
  // results.
  void show_found(const std::vector<MessagePtr>& messages,
                  const std::unordered_set<std::string>& post_tids);
  // Every tile again.
  void show_all();

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const PictureRow& row, int role) const override;

 private:
  std::vector<memories::WallPicture> pictures_;
  std::string folder_;
  PictureSources sources_;
  ImageActions* image_actions_;
  SearchFilterModel* search_ = nullptr;
};

}  // namespace loomhaven
