/*
 * Keeps the dashboard's values and owns the models shown with them. When the chart, the memories
 * card or the year page is replaced, the new pointer is stored and announced first and the old
 * object goes through deleteLater, so QML bindings can move off it while it still exists. A tap on
 * the chart reaches openYear through yearTapped, the same method QML can call directly.
 */
#include "views/summary_model.h"

#include <QVariantMap>
#include <algorithm>

namespace loomhaven {

// ranking_ is built from values_, not from the moved-from parameter, so values_ must stay declared
// before it.
SummaryModel::SummaryModel(SummaryValues values, QObject* parent)
    : QObject(parent),
      values_(std::move(values)),
      ranking_(new RankingModel(values_.ranking, this)),
      years_(new YearsChartModel({}, this)) {
  connect_chart();
}

QString SummaryModel::avatarUrl() const { return QString::fromStdString(values_.avatar_url); }
QString SummaryModel::username() const { return QString::fromStdString(values_.username); }
QString SummaryModel::earliestTime() const { return QString::fromStdString(values_.earliest_time); }
QString SummaryModel::earliestContent() const {
  return QString::fromStdString(values_.earliest_content);
}
QString SummaryModel::topPerson() const { return QString::fromStdString(values_.top_person); }

QVariantList SummaryModel::lines() const {
  QVariantList result;
  for (const InteractionLine& line : interaction_lines(values_)) {
    result.append(QVariantMap{{QStringLiteral("text"), QString::fromStdString(line.text)},
                              {QStringLiteral("value"), QString::fromStdString(line.value)},
                              {QStringLiteral("tail"), QString::fromStdString(line.tail)}});
  }
  return result;
}

void SummaryModel::set_values(SummaryValues values) {
  // Compared before the move below overwrites the old ranking. The rows change inside the same
  // model because the ranking property is CONSTANT.
  if (values.ranking != values_.ranking) ranking_->set_rows(values.ranking);
  values_ = std::move(values);
  emit valuesChanged();
}

void SummaryModel::set_quote(const Quote& quote) {
  const QString text = QString::fromStdString(quote_text(quote));
  if (text == quote_text_) return;
  quote_text_ = text;
  emit quoteTextChanged();
}

void SummaryModel::set_years(std::vector<YearPosts> years) {
  YearsChartModel* old = years_;
  years_ = new YearsChartModel(std::move(years), this);
  connect_chart();
  emit yearsChanged();
  old->deleteLater();
}

// Needed for every new chart: it starts without the review years and without a connection to
// openYear. The old chart's connection ends when it is destroyed.
void SummaryModel::connect_chart() {
  years_->set_review_years(review_years_);
  connect(years_, &YearsChartModel::yearTapped, this, &SummaryModel::openYear);
}

void SummaryModel::set_memories(OnThisDayModel* on_this_day, std::vector<int> review_years,
                                const QString& review_note, ReviewMaker make_review) {
  OnThisDayModel* old = on_this_day_;
  on_this_day_ = on_this_day;
  if (on_this_day_ != nullptr) on_this_day_->setParent(this);
  review_years_ = std::move(review_years);
  review_note_ = review_note;
  make_review_ = std::move(make_review);
  // The chart may have been made before these years were known; a later one gets them from
  // connect_chart.
  years_->set_review_years(review_years_);
  emit memoriesChanged();
  if (old != nullptr) old->deleteLater();
}

void SummaryModel::openYear(int year) {
  // The binary search needs review_years_ in ascending order. With 2019 and 2021 held, 2020 opens
  // nothing.
  if (!make_review_ || !std::binary_search(review_years_.begin(), review_years_.end(), year)) {
    return;
  }
  YearReviewModel* page = make_review_(year);
  // A maker that returns null leaves the page already open in place.
  if (page == nullptr) return;
  page->setParent(this);
  YearReviewModel* old = review_;
  review_ = page;
  emit reviewChanged();
  if (old != nullptr) old->deleteLater();
}

void SummaryModel::closeReview() {
  if (review_ == nullptr) return;
  YearReviewModel* old = review_;
  review_ = nullptr;
  emit reviewChanged();
  old->deleteLater();
}

}  // namespace loomhaven
