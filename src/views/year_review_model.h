// A year in review as the window's year page shows it: the year's counts against the year
// before, its months, its week by weekday and hour, the people met most, the first, last
// and longest post as cards, and a strip of the year's pictures on disk. "保存为图片" hands
// the page drawn at the picture's width to on_save_image.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <string>

#include "memories/year_review.h"
#include "model/endpoints.h"
#include "views/image_actions.h"
#include "views/message_card_model.h"
#include "views/picture_sources.h"

namespace loomhaven {

class YearReviewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A year's review is made by its summary")
  Q_PROPERTY(int year READ year CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  // Maps of "name", "count" and "against" ("比上一年多 12 条"): the three lists, then all.
  Q_PROPERTY(QVariantList totals READ totals CONSTANT)
  // The three lists' names, in the order of each month's "counts".
  Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
  // Twelve maps of "label", "counts" (one per kind) and "total".
  Q_PROPERTY(QVariantList months READ months CONSTANT)
  Q_PROPERTY(int busiestMonth READ busiestMonth CONSTANT)
  // 7 × 24 counts, Monday's hours first.
  Q_PROPERTY(QVariantList weekHours READ weekHours CONSTANT)
  Q_PROPERTY(int busiestHour READ busiestHour CONSTANT)
  Q_PROPERTY(QString withoutHourText READ withoutHourText CONSTANT)
  // Maps of "name", "count" and "avatar".
  Q_PROPERTY(QVariantList people READ people CONSTANT)
  Q_PROPERTY(loomhaven::MessageCardModel* posts READ posts CONSTANT)
  // What each card of `posts` is (memories::post_highlights).
  Q_PROPERTY(QStringList postTitles READ postTitles CONSTANT)
  // The strip: at most strip_pictures sources, oldest first; pictureCount counts them all.
  Q_PROPERTY(QStringList pictures READ pictures CONSTANT)
  Q_PROPERTY(int pictureCount READ pictureCount CONSTANT)
  Q_PROPERTY(int imageWidth READ imageWidth CONSTANT)
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)

 public:
  static constexpr int strip_pictures = 24;

  YearReviewModel(const memories::YearReview& review, const Lists& lists,
                  const Endpoints& endpoints, const PictureSources& pictures,
                  QObject* parent = nullptr);

  int year() const { return year_; }
  QString title() const;
  QVariantList totals() const { return totals_; }
  QStringList kinds() const;
  QVariantList months() const { return months_; }
  int busiestMonth() const { return busiest_month_; }
  QVariantList weekHours() const { return week_hours_; }
  int busiestHour() const { return busiest_hour_; }
  QString withoutHourText() const { return without_hour_text_; }
  QVariantList people() const { return people_; }
  MessageCardModel* posts() const { return posts_; }
  QStringList postTitles() const { return post_titles_; }
  QStringList pictures() const { return pictures_; }
  int pictureCount() const { return picture_count_; }
  int imageWidth() const;
  ImageActions* imageActions() const { return image_actions_; }

  // The page drawn at imageWidth, from the page's grab; an empty grab is not handed on.
  Q_INVOKABLE void saveImage(const QImage& image);

  std::function<void(const QImage& image, int year)> on_save_image;

 private:
  int year_;
  QVariantList totals_;
  QVariantList months_;
  int busiest_month_ = 1;
  QVariantList week_hours_;
  int busiest_hour_ = 1;
  QString without_hour_text_;
  QVariantList people_;
  MessageCardModel* posts_;
  QStringList post_titles_;
  QStringList pictures_;
  int picture_count_ = 0;
  ImageActions* image_actions_;
};

}  // namespace loomhaven
