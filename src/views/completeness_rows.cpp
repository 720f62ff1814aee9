/*
 * Converts each list's completeness into a map for QML, keeping the order given; no lists give an
 * empty result.
 */
#include "views/completeness_rows.h"

#include <QVariantMap>

namespace loomhaven {

QVariantList completeness_entries(const std::vector<ListCompleteness>& lists) {
  QVariantList entries;
  for (const ListCompleteness& list : lists) {
    // One optional drives two keys: with advice "short" is true and the list's title precedes the
    // text, without it they are false and empty.
    const auto advice = shortfall_advice(list);
    entries.push_back(QVariantMap{
        {QStringLiteral("text"), QString::fromStdString(completeness_figure(list))},
        {QStringLiteral("short"), advice.has_value()},
        {QStringLiteral("advice"),
         advice ? QString::fromStdString(std::string{list.title} + "：" + *advice) : QString{}}});
  }
  return entries;
}

}  // namespace loomhaven
