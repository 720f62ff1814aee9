/*
 * The constructor turns a finished review into lists of maps, texts and picture sources, because
 * the properties are constant and have no signal to announce a later change. Counts are matched to
 * list names by position, so memory_lists(), the review's counts and kinds() have to agree on one
 * order. Posts and pictures are looked up in the lists given, and one whose message is not found
 * is left out. saveImage works later and passes the drawn page on through a callback.
 */
#include "views/year_review_model.h"

#include <QVariantMap>
#include <algorithm>
#include <limits>

#include "memories/review_image.h"
#include "views/card_rows.h"
#include "views/qt_text.h"

namespace loomhaven {

namespace {

// QML gets plain ints, so a count above the largest int is held at that value instead of wrapping
// to a negative number.
int as_int(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

QString number_text(std::size_t n) { return QString::number(static_cast<qulonglong>(n)); }

// "比上一年多 12 条", "与上一年持平", "上一年没有"; nothing with nothing on either side.
QString against(std::size_t now, std::size_t before) {
  // With nothing the year before there is no difference to state: 5 against 0 says only that the
  // year before had none, and 0 against 0 gives an empty text.
  if (before == 0) return now == 0 ? QString{} : QStringLiteral("上一年没有");
  if (now == before) return QStringLiteral("与上一年持平");
  // The counts are unsigned, so the smaller is always taken from the larger: 12 against 20 gives 8
  // fewer, where 12 - 20 would wrap to a huge number.
  return now > before ? QStringLiteral("比上一年多 %1 条").arg(number_text(now - before))
                      : QStringLiteral("比上一年少 %1 条").arg(number_text(before - now));
}

}  // namespace

YearReviewModel::YearReviewModel(const memories::YearReview& review, const Lists& lists,
                                 const Endpoints& endpoints, const PictureSources& pictures,
                                 QObject* parent)
    : QObject(parent),
      year_(review.year),
      posts_(new MessageCardModel(this)),
      image_actions_(new ImageActions(this)) {
  const auto kinds = memories::memory_lists();
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    totals_.append(
        QVariantMap{{QStringLiteral("name"), to_qstring(kinds[k]->short_title)},
                    {QStringLiteral("count"), as_int(review.counts[k])},
                    {QStringLiteral("against"), against(review.counts[k], review.previous[k])}});
  }
  totals_.append(
      QVariantMap{{QStringLiteral("name"), QStringLiteral("合计")},
                  {QStringLiteral("count"), as_int(review.total())},
                  {QStringLiteral("against"), against(review.total(), review.previous_total())}});

  for (std::size_t m = 0; m < review.months.size(); ++m) {
    QVariantList counts;
    std::size_t total = 0;
    for (const std::size_t n : review.months[m]) {
      counts.append(as_int(n));
      total += n;
    }
    // The member starts at 1, so a year without any entries leaves a scale of 1, not 0. The sum is
    // made in size_t and limited to int only here.
    busiest_month_ = std::max(busiest_month_, as_int(total));
    months_.append(QVariantMap{{QStringLiteral("label"), QStringLiteral("%1月").arg(m + 1)},
                               {QStringLiteral("counts"), counts},
                               {QStringLiteral("total"), as_int(total)}});
  }
  for (const auto& day : review.week_hours) {
    for (const std::size_t n : day) {
      // The days are laid end to end, so hour h of day d is at d * 24 + h: Tuesday 03:00 is entry
      // 27.
      week_hours_.append(as_int(n));
      busiest_hour_ = std::max(busiest_hour_, as_int(n));
    }
  }
  if (review.without_hour > 0) {
    without_hour_text_ = QStringLiteral("另有 %1 条只知道日期、不知道钟点，没有画在这里。")
                             .arg(number_text(review.without_hour));
  }
  for (const memories::PersonCount& person : review.people) {
    people_.append(
        QVariantMap{{QStringLiteral("name"), QString::fromStdString(person.name)},
                    {QStringLiteral("count"), as_int(person.count)},
                    {QStringLiteral("avatar"),
                     pictures.avatar_source(
                         person.uin, QString::fromStdString(endpoints.avatar_url(person.uin)))}});
  }

  std::vector<MessageCardRow> rows;
  for (const memories::PostHighlight& post : memories::post_highlights(review)) {
    const MessagePtr& message = memories::message_of(lists, *post.item);
    // Skipping before both appends keeps posts and post titles the same length, so title i belongs
    // to card i.
    if (!message) continue;
    rows.push_back(message_card_row(*message, endpoints.placeholder_avatar, pictures));
    post_titles_.append(QString::fromStdString(post.title));
  }
  posts_->set_rows(std::move(rows));

  // Taken from the whole review, so it also counts pictures that the strip leaves out below.
  picture_count_ = as_int(review.pictures.size());
  for (const memories::MemoryItem* item : review.pictures) {
    // The limit counts sources already accepted. A picture without a message or with an empty
    // source takes no place, and a later one can still fill the strip.
    if (pictures_.size() >= strip_pictures) break;
    const MessagePtr& message = memories::message_of(lists, *item);
    if (!message) continue;
    const QString source = pictures.picture_source(shown_picture(*message));
    if (!source.isEmpty()) pictures_.append(source);
  }
}

QString YearReviewModel::title() const { return QStringLiteral("%1 年度回顾").arg(year_); }

QStringList YearReviewModel::kinds() const {
  QStringList names;
  for (const ResultList* list : memories::memory_lists()) {
    names.append(to_qstring(list->short_title));
  }
  return names;
}

int YearReviewModel::imageWidth() const { return memories::review_image_width; }

void YearReviewModel::saveImage(const QImage& image) {
  // Calling an empty std::function would throw, so without a callback the image is dropped.
  if (image.isNull() || !on_save_image) return;
  on_save_image(image, year_);
}

}  // namespace loomhaven
