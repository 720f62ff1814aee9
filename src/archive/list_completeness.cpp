/*
 * Pairs each walked list with its stored figures and puts them into words.
 */
#include "archive/list_completeness.h"

#include "archive/source_store.h"

namespace loomhaven {

std::vector<ListCompleteness> list_completeness(Archive& archive) {
  std::vector<ListCompleteness> lists;
  SourceStore store(archive, 0);
  for (const sources::ListSource& source : sources::list_sources()) {
    if (store.walked(source.key)) {
      lists.push_back(ListCompleteness{source.key, source.title, store.figures(source.key)});
    }
  }
  return lists;
}

std::string completeness_figure(const ListCompleteness& list) {
  const SourceFigures& f = list.figures;
  // Records gone upstream are still held, so they are taken off first: 100 held, 4 gone and a
  // service total of 96 give "96/96".
  std::string text = std::string{list.title} + " " + std::to_string(f.held - f.gone_upstream);
  if (f.service_total) text += "/" + std::to_string(*f.service_total);
  return text;
}

std::optional<std::string> shortfall_advice(const ListCompleteness& list) {
  const std::int64_t missing = list.figures.missing();
  // Zero or less means the list is not short, so there is no advice.
  if (missing <= 0) return std::nullopt;
  return "服务繁忙时少给了 " + std::to_string(missing) + " 条，下次更新会继续获取";
}

}  // namespace loomhaven
