// One gzip member per WARC record: the writer compresses each record on its own, so that
// a reader can start at any record's offset, and a crash can tear only the record being
// written. Reading is bounded: a member whose content would outgrow the cap is refused
// before it can take the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <zlib.h>

namespace loomhaven::raw {

// The largest record content written or read. The feed's own body cap (32 MiB) stays well
// below it, so the writer never makes a record that a reader would take for damage.
inline constexpr std::size_t max_record_bytes = std::size_t{64} << 20;

// A member never compresses to much more than its content; anything longer is not ours.
inline constexpr std::uint64_t max_member_bytes = max_record_bytes + (std::uint64_t{1} << 20);

// What inflating a member may cost when nothing vouches for its length. A member found by
// walking a file may produce no more than `max_walk_ratio` times the compressed bytes read
// so far, past a first `walk_ratio_slack` bytes: a damaged or hostile file of small members
// that each inflate to the 64 MiB cap would otherwise cost seconds per member. Real answers
// compress by a factor of 2 to 15; the writer keeps every member within the bound all the
// same (`gzip_member`), so a walk never takes one of ours for damage.
inline constexpr std::uint64_t max_walk_ratio = 64;
inline constexpr std::uint64_t walk_ratio_slack = 4096;

enum class InflateBound {
  content,           // only max_content: the member's place and length come from a note
  content_and_ratio  // also max_walk_ratio: the member was found by walking the file
};

// `content` as one complete gzip member, within the walk's ratio bound (content that
// compresses better than that is stored instead). Throws std::runtime_error when zlib fails.
std::string gzip_member(std::string_view content);

struct InflatedMember {
  std::string content;
  // How many bytes the member took, header and trailer included.
  std::uint64_t compressed_length = 0;
};

// Inflates one member fed in pieces; nothing is kept beyond `max_content` bytes.
class MemberInflater {
 public:
  enum class State { wants_more, complete, broken };

  explicit MemberInflater(std::size_t max_content, InflateBound bound = InflateBound::content);
  MemberInflater(const MemberInflater&) = delete;
  MemberInflater& operator=(const MemberInflater&) = delete;
  ~MemberInflater();

  // Takes the next bytes of the member; bytes after its end are left unread.
  State feed(std::string_view bytes);
  State state() const { return state_; }
  // Once complete: the content and the bytes the member took.
  InflatedMember take();

 private:
  void feed_piece(std::string_view bytes);

  z_stream stream_{};
  std::size_t max_content_;
  InflateBound bound_;
  std::string content_;
  State state_ = State::wants_more;
  bool ready_ = false;
};

// The member that starts at `bytes`' first byte; nothing when it is torn, damaged or
// larger than `max_content` inflated.
std::optional<InflatedMember> inflate_member(std::string_view bytes,
                                             std::size_t max_content = max_record_bytes,
                                             InflateBound bound = InflateBound::content);

// The same read from `fd` at `offset`, never past `end`.
std::optional<InflatedMember> inflate_member_at(int fd, std::uint64_t offset, std::uint64_t end,
                                                std::size_t max_content = max_record_bytes,
                                                InflateBound bound = InflateBound::content);

}  // namespace loomhaven::raw
