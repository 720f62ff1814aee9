// The generated account's post list: each post made from (seed, where it comes from, index)
// alone. A post comes from a feed item of the owner's (the same time and text as the feed
// shows) or is one of the posts that never reached the feed; the list interleaves the two
// by time. The pictures of posts are served at addresses this file makes and reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/feed_generator.h"

namespace fakeqzone {

// One post of the list: feed item `index` of the owner's, or the `index`-th post that never
// reached the feed; `created` in Unix seconds orders the list.
struct PostListEntry {
  bool from_feed = false;
  int index = 0;
  long long created = 0;
};

// A post picture's file, from its address: the side in pixels and the key its colours
// come from.
struct PostPictureFile {
  std::string key;
  int side = 0;
};
// Nothing for a path that is no post picture's ("/photo/KEY/SIZE.png").
std::optional<PostPictureFile> post_picture_file(std::string_view path);

class PostGenerator {
 public:
  // `owner_uin` is the plain account number; `origin` prefixes the pictures' addresses.
  PostGenerator(std::uint32_t seed, std::string owner_uin, std::string nick, std::string origin);

  // When the post of feed item `feed_index`, published at `feed_minute`, was created: in that
  // minute, the seconds drawn.
  long long feed_post_created(int feed_index, long long feed_minute) const;
  // When the extra post `index` was created: one every seven hours or so, back from the
  // feed's newest minute, so that the extras fall among the feed's posts.
  long long extra_created(int index) const;

  FakeQzone::Post feed_post(int feed_index, const FeedOwnPost& shown, long long feed_minute) const;
  FakeQzone::Post extra_post(int index) const;

  // Where the post with this tid comes from (from_feed, index); nothing for a text that is
  // no tid this generator makes. Whether the post is in the list now is the list's to say.
  std::optional<std::pair<bool, int>> source_of_tid(std::string_view tid) const;

 private:
  std::string tid(bool from_feed, int index) const;
  // What every post has besides its text: the owner, tid, time, pictures, comments, counts.
  FakeQzone::Post common(bool from_feed, int index, long long created, int pictures) const;
  std::vector<FakeQzone::PostComment> comments_of(std::uint32_t post_seed, long long created,
                                                  int count) const;
  FakeQzone::PostPicture picture(const std::string& tid, int number) const;

  std::uint32_t seed_;
  std::string owner_uin_;
  std::string nick_;
  std::string origin_;
};

}  // namespace fakeqzone
