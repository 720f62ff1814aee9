// Walking a WARC file member by member: each complete record in order, with where it lies.
// Damage (a torn member, bytes that are no gzip member, a member that is no record) is
// stepped over to the next member that is whole, so one bad spot never hides the rest.
#pragma once

#include <cstdint>
#include <functional>

#include "raw/warc_record.h"

namespace loomhaven::raw {

using RecordVisitor =
    std::function<void(std::uint64_t offset, std::uint64_t length, const WarcRecordView& record)>;

// Calls `visit` for every complete record of the first `size` bytes of `fd`, in order.
// Returns where the last complete one ends (0 when there is none).
std::uint64_t walk_records(int fd, std::uint64_t size, const RecordVisitor& visit);

}  // namespace loomhaven::raw
