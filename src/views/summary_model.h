// The summary dashboard's state as QML shows it. Built on the UI thread from a snapshot
// of the session state; the quote arrives later, when its request returns.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include "harvest/summary_values.h"
#include "views/ranking_model.h"
#include "views/years_chart_model.h"

namespace loomhaven {

class SummaryModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Summaries are made by the application")
  Q_PROPERTY(QString avatarUrl READ avatarUrl CONSTANT)
  Q_PROPERTY(QString username READ username CONSTANT)
  Q_PROPERTY(int posts READ posts CONSTANT)
  Q_PROPERTY(int leaves READ leaves CONSTANT)
  Q_PROPERTY(int people READ people CONSTANT)
  Q_PROPERTY(QString earliestTime READ earliestTime CONSTANT)
  Q_PROPERTY(QString earliestContent READ earliestContent CONSTANT)
  Q_PROPERTY(QString topPerson READ topPerson CONSTANT)
  // Lines 2 to 6 of the interaction card: maps of "text", "value" and "tail".
  Q_PROPERTY(QVariantList lines READ lines CONSTANT)
  Q_PROPERTY(loomhaven::RankingModel* ranking READ ranking CONSTANT)
  Q_PROPERTY(QString quoteText READ quoteText NOTIFY quoteTextChanged)
  // Posts per year, added to the dashboard below the first post.
  Q_PROPERTY(loomhaven::YearsChartModel* years READ years NOTIFY yearsChanged)

 public:
  explicit SummaryModel(SummaryValues values, QObject* parent = nullptr);

  QString avatarUrl() const;
  QString username() const;
  int posts() const { return static_cast<int>(values_.posts); }
  int leaves() const { return static_cast<int>(values_.leaves); }
  int people() const { return static_cast<int>(values_.people); }
  QString earliestTime() const;
  QString earliestContent() const;
  QString topPerson() const;
  QVariantList lines() const;
  RankingModel* ranking() const { return ranking_; }
  QString quoteText() const { return quote_text_; }

  YearsChartModel* years() const { return years_; }

  void set_quote(const Quote& quote);
  void set_years(std::vector<YearPosts> years);
  const SummaryValues& values() const { return values_; }

 signals:
  void quoteTextChanged();
  void yearsChanged();

 private:
  SummaryValues values_;
  RankingModel* ranking_;
  QString quote_text_;
  YearsChartModel* years_;
};

}  // namespace loomhaven
