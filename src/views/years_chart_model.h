// The summary's chart of posts (说说) per year: one bar per year with its count. A tap on a
// year that has a review asks for that year's page; on any other year it shows the
// year's twelve months. Values only; the chart draws them.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

#include "archive/archive_statistics.h"

namespace loomhaven {

class YearsChartModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The chart is made with its summary")
  // The bars shown: maps of "label" and "count", oldest first.
  Q_PROPERTY(QVariantList bars READ bars NOTIFY barsChanged)
  // The largest count among the bars (at least 1), which the chart scales to.
  Q_PROPERTY(int maxCount READ maxCount NOTIFY barsChanged)
  // 0 while the years are shown; the year whose months are shown otherwise.
  Q_PROPERTY(int selectedYear READ selectedYear NOTIFY barsChanged)
  Q_PROPERTY(QString title READ title NOTIFY barsChanged)
  Q_PROPERTY(bool empty READ empty CONSTANT)

 public:
  explicit YearsChartModel(std::vector<YearPosts> years, QObject* parent = nullptr);

  QVariantList bars() const;
  int maxCount() const;
  int selectedYear() const { return selected_year_; }
  QString title() const;
  bool empty() const { return years_.empty(); }

  // A tap on bar `index`: on the years, shows that year's months; on the months, nothing.
  Q_INVOKABLE void tapBar(int index);
  Q_INVOKABLE void showYears();

  // The years whose review a tap opens, oldest first.
  void set_review_years(std::vector<int> years);

 signals:
  void barsChanged();
  void yearTapped(int year);

 private:
  struct Bar {
    QString label;
    int count;
  };
  std::vector<Bar> current_bars() const;

  std::vector<YearPosts> years_;
  std::vector<int> review_years_;
  int selected_year_ = 0;
};

}  // namespace loomhaven
