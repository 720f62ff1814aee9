/*
 * Turns what the search bar holds into a filter and tracks which search may still answer. apply
 * gives each search it starts a new ticket, clear uses one up without searching, and accept takes
 * an answer only while its ticket is the latest.
 */
#include "views/search_filter_model.h"

#include <QVariantMap>
#include <variant>

#include "archive/search_request.h"

namespace loomhaven {

SearchFilterModel::SearchFilterModel(std::vector<Person> people, bool text_only, StatusSink& status,
                                     QObject* parent)
    : QObject(parent), text_only_(text_only), status_(status) {
  set_people(std::move(people));
}

void SearchFilterModel::set_people(std::vector<Person> people) {
  people_ = std::move(people);
  people_list_.clear();
  // This row has no entry in people_, so row n of the list is people_[n - 1].
  people_list_.append(QVariantMap{{QStringLiteral("uin"), QString()},
                                  {QStringLiteral("label"), QStringLiteral("所有人")}});
  for (const Person& person : people_) {
    people_list_.append(QVariantMap{
        {QStringLiteral("uin"), QString::fromStdString(person.uin)},
        {QStringLiteral("label"),
         QStringLiteral("%1（%2）")
             .arg(QString::fromStdString(person.name), QString::fromStdString(person.uin))}});
  }
  emit peopleChanged();
}

void SearchFilterModel::apply(const QString& text, const QString& from, const QString& until,
                              int person) {
  SearchFields fields{text.toStdString(), from.toStdString(), until.toStdString(), {}};
  // Row 0 and negative rows leave the person unset. With three people, row 3 reads people_[2] and
  // row 4 is ignored.
  if (person > 0 && static_cast<std::size_t>(person) <= people_.size()) {
    fields.person_uin = people_[static_cast<std::size_t>(person) - 1].uin;
  }
  // Dropped before reading, so a leftover date cannot get a text-only search refused.
  if (text_only_) fields = SearchFields{fields.text, {}, {}, {}};
  const auto read = read_search(fields);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    status_.log(*reason, status::error);
    // No ticket has been taken yet, so a search already running can still answer.
    return;
  }
  const auto& filter = std::get<MessageFilter>(read);
  if (filter.is_empty()) {
    clear();
    return;
  }
  const std::uint64_t ticket = ++ticket_;
  // Set before on_search runs, so a handler that calls accept at once still leaves busy_ false.
  busy_ = true;
  emit stateChanged();
  if (on_search) on_search(filter, ticket);
}

void SearchFilterModel::clear() {
  // Moves on even when nothing visible changes: if search 4 is running, the ticket becomes 5 and
  // answer 4 is refused.
  ++ticket_;
  const bool changed = busy_ || active_ || !summary_.isEmpty();
  busy_ = false;
  active_ = false;
  summary_.clear();
  if (on_clear) on_clear();
  if (changed) emit stateChanged();
}

bool SearchFilterModel::accept(std::uint64_t ticket, std::size_t found) {
  if (ticket != ticket_) return false;
  busy_ = false;
  active_ = true;
  summary_ = found == 0 ? QStringLiteral("没有找到符合条件的内容")
                        : QStringLiteral("找到 %1 条").arg(found);
  emit stateChanged();
  return true;
}

}  // namespace loomhaven
