// One record of a list as the screens, the exports and the site take it: a list holds one
// kind of record, but the formats also define lists that mix them.
#pragma once

#include <variant>
#include <vector>

#include "model/records.h"

namespace loomhaven {

using ListRecord = std::variant<UserPtr, MessagePtr>;

// The records in list order; empty pointers are skipped.
std::vector<ListRecord> to_list_records(const std::vector<MessagePtr>& messages);
std::vector<ListRecord> to_list_records(const std::vector<UserPtr>& users);
// A record holding an empty pointer, which every format skips.
bool is_missing(const ListRecord& record);

}  // namespace loomhaven
