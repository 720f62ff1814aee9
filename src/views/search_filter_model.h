// The search bar of a list page or of the picture wall: what the user typed, read by the
// core into a filter or refused with its reason on the status line, handed to the
// application to run off the UI thread, and the answer's count shown. Only the newest
// search's answer is shown; an older one that comes back later is dropped.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_search.h"
#include "model/status.h"

namespace loomhaven {

class SearchFilterModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Search bars are made with their page")
  // The person filter's choices: maps of "uin" and "label"; the first, "所有人", is no filter.
  Q_PROPERTY(QVariantList people READ people NOTIFY peopleChanged)
  // The people list is searched by text only.
  Q_PROPERTY(bool textOnly READ textOnly CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  // A filter is applied: the page shows its results, not the whole list.
  Q_PROPERTY(bool active READ active NOTIFY stateChanged)
  Q_PROPERTY(QString summary READ summary NOTIFY stateChanged)

 public:
  struct Person {
    std::string uin;
    std::string name;
  };
  using Search = std::function<void(const MessageFilter& filter, std::uint64_t ticket)>;

  SearchFilterModel(std::vector<Person> people, bool text_only, StatusSink& status,
                    QObject* parent = nullptr);

  QVariantList people() const { return people_list_; }
  // The choices once they are known (a page whose people are found off the UI thread);
  // the filter chosen goes back to everyone.
  void set_people(std::vector<Person> people);
  bool textOnly() const { return text_only_; }
  bool busy() const { return busy_; }
  bool active() const { return active_; }
  QString summary() const { return summary_; }

  // The bar's "搜索": `person` is an index into people. Dates that cannot be read are
  // reported at ERROR and nothing changes; a bar with nothing in it clears.
  Q_INVOKABLE void apply(const QString& text, const QString& from, const QString& until,
                         int person);
  // "清除": the whole list again.
  Q_INVOKABLE void clear();

  // Run the search and answer through accept; restore the whole list. Set by the page's
  // maker.
  Search on_search;
  std::function<void()> on_clear;

  // The answer to the search with `ticket`: false, and nothing changes, when a newer
  // search or a clear came meanwhile; the page then keeps what it shows.
  bool accept(std::uint64_t ticket, std::size_t found);

 signals:
  void stateChanged();
  void peopleChanged();

 private:
  std::vector<Person> people_;
  QVariantList people_list_;
  bool text_only_;
  StatusSink& status_;
  bool busy_ = false;
  bool active_ = false;
  QString summary_;
  std::uint64_t ticket_ = 0;
};

}  // namespace loomhaven
