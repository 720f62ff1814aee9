/*
 * Derives the whole chart from selected_year_: 0 gives one bar per year, another value gives that
 * year's months. bars() and maxCount() build the bars anew on each read, so changing the selection
 * and emitting barsChanged is enough to update both. A tap either leaves the chart alone and emits
 * yearTapped, or moves it to the months, and showYears() leads back.
 */
#include "views/years_chart_model.h"

#include <QVariantMap>
#include <algorithm>
#include <limits>

namespace loomhaven {

namespace {

int as_int(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

YearsChartModel::YearsChartModel(std::vector<YearPosts> years, QObject* parent)
    : QObject(parent), years_(std::move(years)) {}

std::vector<YearsChartModel::Bar> YearsChartModel::current_bars() const {
  std::vector<Bar> bars;
  if (selected_year_ == 0) {
    for (const YearPosts& year : years_) {
      bars.push_back(Bar{QString::number(year.year), as_int(year.posts)});
    }
    return bars;
  }
  const auto year = std::find_if(years_.begin(), years_.end(),
                                 [this](const YearPosts& y) { return y.year == selected_year_; });
  // A selected year that is not in the data gives no bars, and maxCount() then stays at 1.
  if (year == years_.end()) return bars;
  for (std::size_t month = 0; month < year->months.size(); ++month) {
    bars.push_back(Bar{QStringLiteral("%1月").arg(month + 1), as_int(year->months[month])});
  }
  return bars;
}

QVariantList YearsChartModel::bars() const {
  QVariantList list;
  for (const Bar& bar : current_bars()) {
    list.append(
        QVariantMap{{QStringLiteral("label"), bar.label}, {QStringLiteral("count"), bar.count}});
  }
  return list;
}

int YearsChartModel::maxCount() const {
  int most = 1;
  for (const Bar& bar : current_bars()) most = std::max(most, bar.count);
  return most;
}

QString YearsChartModel::title() const {
  if (selected_year_ == 0) return QStringLiteral("每年发布的说说");
  return QStringLiteral("%1年每月发布的说说").arg(selected_year_);
}

void YearsChartModel::tapBar(int index) {
  // The negative check must come before the cast, which would turn -1 into a huge index. While
  // months are shown, index counts months and must not be used on years_.
  if (selected_year_ != 0 || index < 0 || static_cast<std::size_t>(index) >= years_.size()) return;
  const int year = years_[static_cast<std::size_t>(index)].year;
  if (std::binary_search(review_years_.begin(), review_years_.end(), year)) {
    emit yearTapped(year);
    return;
  }
  selected_year_ = year;
  emit barsChanged();
}

void YearsChartModel::set_review_years(std::vector<int> years) {
  review_years_ = std::move(years);
  // tapBar() looks years up with a binary search, which needs them in ascending order.
  std::sort(review_years_.begin(), review_years_.end());
}

void YearsChartModel::showYears() {
  // Already on the years, nothing changes and no signal is sent.
  if (selected_year_ == 0) return;
  selected_year_ = 0;
  emit barsChanged();
}

}  // namespace loomhaven
