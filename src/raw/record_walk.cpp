#include "raw/record_walk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "raw/gzip_member.h"

namespace loomhaven::raw {

namespace {

// Every gzip member starts with these: the magic number and the deflate method.
constexpr std::string_view member_start = "\x1f\x8b\x08";

// The first offset at or after `from` where a member could start; `size` when none.
std::uint64_t next_member_start(int fd, std::uint64_t from, std::uint64_t size) {
  constexpr std::size_t piece = std::size_t{64} << 10;
  std::string buffer(piece, '\0');
  while (from < size) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(piece, size - from));
    const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(from));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return size;
    const std::string_view read(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t found = read.find(member_start);
    if (found != std::string_view::npos) return from + found;
    // A start cut by the piece's end is found again in the next piece.
    if (read.size() < member_start.size()) return size;
    from += read.size() - (member_start.size() - 1);
  }
  return size;
}

}  // namespace

std::uint64_t walk_records(int fd, std::uint64_t size, const RecordVisitor& visit) {
  std::uint64_t at = 0;
  std::uint64_t last_end = 0;
  while (at < size) {
    const auto member = inflate_member_at(fd, at, size);
    if (member) {
      if (const auto record = parse_warc_record(member->content)) {
        visit(at, member->compressed_length, *record);
        at += member->compressed_length;
        last_end = at;
        continue;
      }
    }
    at = next_member_start(fd, at + 1, size);
  }
  return last_end;
}

}  // namespace loomhaven::raw
