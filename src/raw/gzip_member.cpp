#include "raw/gzip_member.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace loomhaven::raw {

namespace {

// Deflate with the gzip wrapper (15 bits of window + 16), which the WARC convention of
// ".warc.gz" files asks for; inflate takes that wrapper alone.
constexpr int gzip_window_bits = 15 + 16;

// Level 1: a generated feed page of 150 KB shrinks to 8% in 0.2 ms, and text that never
// repeats (random Chinese characters, the worst case) to half in 2.5 ms. zlib's default,
// level 6, takes three times as long for a quarter fewer bytes; keeping a page is to add
// little to what reading and committing it costs (about 11 ms), and the disk a message
// takes stays far below a kilobyte either way.
constexpr int compression_level = 1;

constexpr std::size_t read_piece = std::size_t{64} << 10;

unsigned char* zlib_input(std::string_view bytes) {
  // zlib's next_in is not const for historical reasons; inflate and deflate never write it.
  return reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
}

std::string deflate_member(std::string_view content, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, gzip_window_bits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string member(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
  stream.next_in = zlib_input(content);
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<unsigned char*>(member.data());
  stream.avail_out = static_cast<uInt>(member.size());
  // With room for deflateBound's worst case one call finishes the member.
  const int result = deflate(&stream, Z_FINISH);
  const auto written = static_cast<std::size_t>(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  member.resize(written);
  return member;
}

}  // namespace

std::string gzip_member(std::string_view content) {
  if (content.size() > max_record_bytes) throw std::runtime_error("record too large");
  std::string member = deflate_member(content, compression_level);
  // Content that compresses past the walk's bound somewhere along the way (long runs of one
  // byte) is stored as it is: a walk must never take a member of ours for damage. Below
  // the slack no member can exceed the bound, and nothing needs checking.
  if (content.size() > walk_ratio_slack &&
      !inflate_member(member, max_record_bytes, InflateBound::content_and_ratio)) {
    member = deflate_member(content, Z_NO_COMPRESSION);
  }
  return member;
}

MemberInflater::MemberInflater(std::size_t max_content, InflateBound bound)
    : max_content_(max_content), bound_(bound) {
  ready_ = inflateInit2(&stream_, gzip_window_bits) == Z_OK;
  if (!ready_) state_ = State::broken;
}

MemberInflater::~MemberInflater() {
  if (ready_) inflateEnd(&stream_);
}

MemberInflater::State MemberInflater::feed(std::string_view bytes) {
  // zlib counts in 32 bits per call: large inputs go in pieces.
  while (state_ == State::wants_more && !bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), read_piece);
    feed_piece(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
  }
  return state_;
}

void MemberInflater::feed_piece(std::string_view bytes) {
  stream_.next_in = zlib_input(bytes);
  stream_.avail_in = static_cast<uInt>(bytes.size());
  std::array<unsigned char, std::size_t{64} * 1024> out{};
  while (true) {
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t produced = out.size() - stream_.avail_out;
    const std::uint64_t grown = content_.size() + produced;
    if (grown > max_content_ ||
        (bound_ == InflateBound::content_and_ratio &&
         grown > walk_ratio_slack + max_walk_ratio * stream_.total_in)) {
      state_ = State::broken;
      return;
    }
    content_.append(reinterpret_cast<const char*>(out.data()), produced);
    if (result == Z_STREAM_END) {
      state_ = State::complete;
      return;
    }
    // Z_BUF_ERROR: no progress without more input; the rest of the member is still to come.
    if (result == Z_BUF_ERROR) return;
    if (result != Z_OK) {
      state_ = State::broken;
      return;
    }
    if (stream_.avail_in == 0 && stream_.avail_out != 0) return;
  }
}

InflatedMember MemberInflater::take() {
  InflatedMember member;
  member.compressed_length = stream_.total_in;
  member.content = std::move(content_);
  return member;
}

std::optional<InflatedMember> inflate_member(std::string_view bytes, std::size_t max_content,
                                             InflateBound bound) {
  MemberInflater inflater(max_content, bound);
  if (inflater.feed(bytes) != MemberInflater::State::complete) return std::nullopt;
  return inflater.take();
}

std::optional<InflatedMember> inflate_member_at(int fd, std::uint64_t offset, std::uint64_t end,
                                                std::size_t max_content, InflateBound bound) {
  MemberInflater inflater(max_content, bound);
  std::string piece(read_piece, '\0');
  std::uint64_t at = offset;
  while (inflater.state() == MemberInflater::State::wants_more && at < end &&
         at - offset < max_member_bytes) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(read_piece, end - at));
    const ssize_t got = ::pread(fd, piece.data(), want, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    inflater.feed(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    at += static_cast<std::uint64_t>(got);
  }
  if (inflater.state() != MemberInflater::State::complete) return std::nullopt;
  return inflater.take();
}

}  // namespace loomhaven::raw
