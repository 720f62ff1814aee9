// Walking a WARC file member by member: each complete record in order, with where it lies,
// up to the first damage (a torn member, bytes that are no gzip member, a member that is no
// record, one that inflates far beyond its size). A record after damage is still read by
// its place (read_kept_answer); the walk, and so the cut of a torn tail, ends there.
#pragma once

#include <cstdint>
#include <functional>

#include "raw/warc_record.h"

namespace loomhaven::raw {

using RecordVisitor =
    std::function<void(std::uint64_t offset, std::uint64_t length, const WarcRecordView& record)>;

// Calls `visit` for every complete record of the first `size` bytes of `fd`, in order, up
// to the first damage. Returns where the last complete one ends (0 when there is none).
// Linear in `size`, whatever the bytes are.
std::uint64_t walk_records(int fd, std::uint64_t size, const RecordVisitor& visit);

}  // namespace loomhaven::raw
