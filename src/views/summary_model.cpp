#include "views/summary_model.h"

#include <QVariantMap>

namespace loomhaven {

SummaryModel::SummaryModel(SummaryValues values, QObject* parent)
    : QObject(parent),
      values_(std::move(values)),
      ranking_(new RankingModel(values_.ranking, this)),
      years_(new YearsChartModel({}, this)) {}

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

void SummaryModel::set_quote(const Quote& quote) {
  const QString text = QString::fromStdString(quote_text(quote));
  if (text == quote_text_) return;
  quote_text_ = text;
  emit quoteTextChanged();
}

void SummaryModel::set_years(std::vector<YearPosts> years) {
  YearsChartModel* old = years_;
  years_ = new YearsChartModel(std::move(years), this);
  emit yearsChanged();
  old->deleteLater();
}

}  // namespace loomhaven
