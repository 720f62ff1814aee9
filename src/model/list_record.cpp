/*
 * Turns typed lists of messages or users into lists of the common variant, through one template.
 */
#include "model/list_record.h"

namespace loomhaven {

namespace {

template <class Record>
std::vector<ListRecord> records_of(const std::vector<std::shared_ptr<Record>>& list) {
  std::vector<ListRecord> records;
  records.reserve(list.size());
  for (const auto& record : list) {
    // The result can be shorter than the input, so positions in the two lists need not match.
    if (record) records.emplace_back(record);
  }
  return records;
}

}  // namespace

std::vector<ListRecord> to_list_records(const std::vector<MessagePtr>& messages) {
  return records_of(messages);
}

std::vector<ListRecord> to_list_records(const std::vector<UserPtr>& users) {
  return records_of(users);
}

// Compares whichever pointer the variant holds.
bool is_missing(const ListRecord& record) {
  return std::visit([](const auto& r) { return r == nullptr; }, record);
}

}  // namespace loomhaven
