#include "raw/record_walk.h"

#include "raw/gzip_member.h"

namespace loomhaven::raw {

// The writer only ever appends, and a crash can tear only the record it was writing: the
// first member that is not a whole record is where the file's good part ends. Searching
// past it for a later member would cost a read to the end of the file for every candidate
// start, which a damaged or hostile file turns into hours; one pass is linear in the size.
std::uint64_t walk_records(int fd, std::uint64_t size, const RecordVisitor& visit) {
  std::uint64_t at = 0;
  while (at < size) {
    const auto member =
        inflate_member_at(fd, at, size, max_record_bytes, InflateBound::content_and_ratio);
    if (!member) break;
    const auto record = parse_warc_record(member->content);
    if (!record) break;
    visit(at, member->compressed_length, *record);
    at += member->compressed_length;
  }
  return at;
}

}  // namespace loomhaven::raw
