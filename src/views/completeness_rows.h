// How complete the owner's lists are, as the summary and the start page show it: one map
// per walked list, "text" ("全部说说 96/96"), "short" (the service counts more than is held)
// and "advice" ("全部说说：服务繁忙时少给了 3 条，下次更新会继续获取", empty when nothing is
// missing).
#pragma once

#include <QVariantList>
#include <vector>

#include "archive/list_completeness.h"

namespace loomhaven {

QVariantList completeness_entries(const std::vector<ListCompleteness>& lists);

}  // namespace loomhaven
