// The summary dashboard's state as QML shows it. Built on the UI thread from a snapshot
// of the session state; the quote arrives later, when its request returns, and the values
// again once the owner's own lists have been read beside the feed's.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

#include "harvest/summary_values.h"
#include "views/on_this_day_model.h"
#include "views/ranking_model.h"
#include "views/year_review_model.h"
#include "views/years_chart_model.h"

namespace loomhaven {

class SummaryModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Summaries are made by the application")
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY valuesChanged)
  Q_PROPERTY(QString username READ username NOTIFY valuesChanged)
  Q_PROPERTY(int posts READ posts NOTIFY valuesChanged)
  Q_PROPERTY(int leaves READ leaves NOTIFY valuesChanged)
  Q_PROPERTY(int people READ people NOTIFY valuesChanged)
  Q_PROPERTY(QString earliestTime READ earliestTime NOTIFY valuesChanged)
  Q_PROPERTY(QString earliestContent READ earliestContent NOTIFY valuesChanged)
  Q_PROPERTY(QString topPerson READ topPerson NOTIFY valuesChanged)
  // Lines 2 to 6 of the interaction card: maps of "text", "value" and "tail".
  Q_PROPERTY(QVariantList lines READ lines NOTIFY valuesChanged)
  Q_PROPERTY(loomhaven::RankingModel* ranking READ ranking CONSTANT)
  Q_PROPERTY(QString quoteText READ quoteText NOTIFY quoteTextChanged)
  // Posts per year, added to the dashboard below the first post.
  Q_PROPERTY(loomhaven::YearsChartModel* years READ years NOTIFY yearsChanged)
  // 那年今日; null until the archive's items have been gathered.
  Q_PROPERTY(loomhaven::OnThisDayModel* onThisDay READ onThisDay NOTIFY memoriesChanged)
  // Why no year has a review, when none has ("没有日期已知的消息，无法生成年度回顾").
  Q_PROPERTY(QString reviewNote READ reviewNote NOTIFY memoriesChanged)
  // The year page shown over the summary; null while the summary itself is.
  Q_PROPERTY(loomhaven::YearReviewModel* review READ review NOTIFY reviewChanged)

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

  OnThisDayModel* onThisDay() const { return on_this_day_; }
  QString reviewNote() const { return review_note_; }
  YearReviewModel* review() const { return review_; }

  // Makes the year page of `year`, or nothing for a year without a review.
  using ReviewMaker = std::function<YearReviewModel*(int year)>;

  // Every value again (the counts and the first post with the owner's lists); the ranking's
  // rows are replaced only when they differ.
  void set_values(SummaryValues values);
  void set_quote(const Quote& quote);
  void set_years(std::vector<YearPosts> years);
  // Takes the card over; a tap on a year of `review_years` opens its page from `make_review`.
  void set_memories(OnThisDayModel* on_this_day, std::vector<int> review_years,
                    const QString& review_note, ReviewMaker make_review);

  // The year page of `year` over the summary, when the year has a review.
  Q_INVOKABLE void openYear(int year);
  // Back to the summary.
  Q_INVOKABLE void closeReview();
  const SummaryValues& values() const { return values_; }

 signals:
  void valuesChanged();
  void quoteTextChanged();
  void yearsChanged();
  void memoriesChanged();
  void reviewChanged();

 private:
  SummaryValues values_;
  RankingModel* ranking_;
  QString quote_text_;
  YearsChartModel* years_;
  OnThisDayModel* on_this_day_ = nullptr;
  QString review_note_;
  std::vector<int> review_years_;
  ReviewMaker make_review_;
  YearReviewModel* review_ = nullptr;

  void connect_chart();
};

}  // namespace loomhaven
