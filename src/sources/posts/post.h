// One of the owner's posts as the post list and its detail give it: the service's own id,
// the whole text, every picture with each size's address, the comments with their replies,
// and what else the list says of it. Times are Unix seconds as the service sends them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loomhaven::sources {

struct PostPicture {
  // The service's sizes: url2 the largest, url3 large, url1 medium, smallurl the thumbnail.
  std::string largest;
  std::string large;
  std::string medium;
  std::string small;
  std::string id;

  // Where to save the picture from, best first, each at most once: the largest, then the
  // large and the medium size when the one before fails.
  std::vector<std::string> addresses_to_try() const;
  // The address a list shows as the picture's: the first of addresses_to_try().
  std::string best_address() const;
};

struct PostComment {
  std::string id;
  std::string uin;
  std::string name;
  std::int64_t time = 0;
  std::string content;
  // The replies under a comment (a reply has none of its own).
  std::vector<PostComment> replies;
};

struct PostForward {
  std::string uin;
  std::string name;
  std::string content;
};

struct Post {
  std::string tid;
  std::string uin;
  std::string name;
  std::int64_t created = 0;
  std::string content;
  // The list cut the text short; the post's detail has it whole.
  bool content_cut = false;
  std::int64_t comment_count = 0;
  std::int64_t forward_count = 0;
  // The service's count of the post's pictures, which may be more than it sent.
  std::int64_t picture_total = 0;
  std::vector<PostPicture> pictures;
  std::vector<PostComment> comments;
  bool is_private = false;
  std::string location;
  std::string device;
  std::optional<PostForward> forward;

  // Comments and replies received, for "more comments than the list carried".
  std::int64_t comments_held() const { return static_cast<std::int64_t>(comments.size()); }
  // Whether the post's detail must be asked for: its text was cut, or it has more comments
  // than came with it.
  bool wants_detail() const { return content_cut || comment_count > comments_held(); }
};

}  // namespace loomhaven::sources
