/*
 * Computes posts, their pictures and their comments from the seed, an index and, for feed posts,
 * what the feed shows, so nothing is stored and calls may come in any order. feed_post and
 * extra_post both start from common, which fills in the tid, pictures and comments, and then add
 * the text. A draw is picked by salt, index and a fixed number rather than by call order; reusing
 * or renumbering one changes the accounts that existing seeds give. The tid carries its post's
 * source and index, which lets source_of_tid find the way back without a table.
 */
#include "fakeqzone/post_generator.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "fakeqzone/account_draws.h"
#include "fakeqzone/post_text.h"

namespace fakeqzone {

namespace {

// The draws of feed posts and of extra posts come from seeds of their own, so that neither
// repeats the feed's own draws for the same index.
constexpr std::uint32_t feed_post_salt = 0x46454544u;
constexpr std::uint32_t extra_post_salt = 0x504F5354u;

// The list gives a long text's first characters only.
constexpr std::size_t listed_characters = 100;

// One size a picture is served in: `name` is the file name before ".png", `side` its length in
// pixels. picture() chooses by position in the table and post_picture_file by name, so entries
// must not be reordered.
struct PictureSize {
  std::string_view name;
  int side;
};
// Smallest to largest: the thumbnail, medium ("url1"), large ("url3"), largest ("url2").
constexpr std::array<PictureSize, 4> picture_sizes = {PictureSize{"s", 50}, PictureSize{"m", 160},
                                                      PictureSize{"l", 320}, PictureSize{"b", 640}};

// 32-bit FNV-1a; the multiplication wraps by design. The cast to unsigned char keeps bytes above
// 127 from being sign-extended, which would give other keys where char is signed.
std::uint32_t fnv(std::string_view text) {
  std::uint32_t key = 2166136261u;
  for (const char c : text) key = (key ^ static_cast<unsigned char>(c)) * 16777619u;
  return key;
}

// Pads to eight digits, so 255 gives "000000ff"; the ninth byte is for the terminator. tid()
// relies on the fixed width, because source_of_tid finds the parts by position.
std::string hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// The last 8 hex digits of a tid: where the post comes from.
constexpr std::uint32_t feed_code = 0x40000000u;
// A single bit, like feed_code, with the index in the bits below it. Extra indexes must stay under
// 0x20000000 to leave the bit alone; the list's limit of 200000 posts is far below that.
constexpr std::uint32_t extra_code = 0x20000000u;
// Items added on top of the feed have negative indexes, whose sign bits would run over the source
// bits. The bias makes them positive first: -1 becomes 0x00FFFFFF, and the code 0x40FFFFFF.
constexpr int feed_index_bias = 0x01000000;

}  // namespace

// Reverses the addresses picture() makes: "/photo/abc_0/m.png" gives key "abc_0" and side 160. An
// empty key, an unknown size name or a further path part gives nothing. The key itself is not
// checked against the posts that exist.
std::optional<PostPictureFile> post_picture_file(std::string_view path) {
  constexpr std::string_view prefix = "/photo/";
  if (!path.starts_with(prefix)) return std::nullopt;
  path.remove_prefix(prefix.size());
  const auto slash = path.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  const std::string_view file = path.substr(slash + 1);
  for (const PictureSize& size : picture_sizes) {
    if (file == std::string{size.name} + ".png") {
      return PostPictureFile{std::string{path.substr(0, slash)}, size.side};
    }
  }
  return std::nullopt;
}

PostGenerator::PostGenerator(std::uint32_t seed, std::string owner_uin, std::string nick,
                             std::string origin)
    : seed_(seed),
      owner_uin_(std::move(owner_uin)),
      nick_(std::move(nick)),
      origin_(std::move(origin)) {}

// Adds 0 to 59 seconds, so the post never leaves the minute its feed item shows.
long long PostGenerator::feed_post_created(int feed_index, long long feed_minute) const {
  return unix_seconds_of_minute(feed_minute) +
         static_cast<long long>(draw(seed_ ^ feed_post_salt, feed_index, 0) % 60);
}

// The jitter of 0 to 199 minutes is smaller than the 420-minute step, so a higher index is always
// older: neighbours lie at least 221 minutes apart, before the seconds are added. Index 0 falls 95
// to 294 minutes before the newest minute. The seconds come from the part of the draw that the
// minutes left unused.
long long PostGenerator::extra_created(int index) const {
  const std::uint64_t jitter = draw(seed_ ^ extra_post_salt, index, 0);
  const long long minute = newest_minute - 95 - static_cast<long long>(index) * 420 -
                           static_cast<long long>(jitter % 200);
  return unix_seconds_of_minute(minute) + static_cast<long long>(jitter / 200 % 60);
}

// 24 hex digits: a hash of the account, a draw, and the code with source and index. Extra post 5
// ends in "20000005", feed item 5 in "41000005".
std::string PostGenerator::tid(bool from_feed, int index) const {
  const std::uint32_t salt = from_feed ? feed_post_salt : extra_post_salt;
  const auto code = from_feed ? feed_code | static_cast<std::uint32_t>(index + feed_index_bias)
                              : extra_code | static_cast<std::uint32_t>(index);
  return hex8(fnv(owner_uin_)) + hex8(static_cast<std::uint32_t>(draw(seed_ ^ salt, index, 14))) +
         hex8(code);
}

// Only the last eight digits say where the post comes from; the sixteen before them serve as a
// check. A source returned here may still belong to a deleted item or lie past the end of the
// list, so FakeState::post_entry looks it up there as well.
std::optional<std::pair<bool, int>> PostGenerator::source_of_tid(std::string_view text) const {
  if (text.size() != 24) return std::nullopt;
  std::uint32_t code = 0;
  const auto [end, error] = std::from_chars(text.data() + 16, text.data() + 24, code, 16);
  if (error != std::errc{} || end != text.data() + 24) return std::nullopt;
  std::optional<std::pair<bool, int>> source;
  if ((code & feed_code) != 0) {
    source.emplace(true, static_cast<int>(code & ~feed_code) - feed_index_bias);
  } else if ((code & extra_code) != 0) {
    source.emplace(false, static_cast<int>(code & ~extra_code));
  }
  // Making the tid again and comparing covers the first sixteen digits too, and refuses upper-case
  // hex letters, which from_chars accepts.
  if (!source || tid(source->first, source->second) != text) return std::nullopt;
  return source;
}

// The picture's id is also the key in its addresses, so the four sizes share one key and
// post_picture_file gets it back. Numbers start at 0, and the post's tid in front keeps the
// pictures of different posts apart.
FakeQzone::PostPicture PostGenerator::picture(const std::string& post_tid, int number) const {
  const std::string key = post_tid + "_" + std::to_string(number);
  const auto address = [&](std::size_t size) {
    return origin_ + "/photo/" + key + "/" + std::string{picture_sizes[size].name} + ".png";
  };
  FakeQzone::PostPicture picture;
  picture.id = key;
  picture.small = address(0);
  picture.medium = address(1);
  picture.large = address(2);
  picture.largest = address(3);
  return picture;
}

// Draws are taken by comment position, so a smaller `count` gives the same first comments. Ids
// start at 1 again for each post, and reply ids for each comment.
std::vector<FakeQzone::PostComment> PostGenerator::comments_of(std::uint32_t post_seed,
                                                               long long created, int count) const {
  std::vector<FakeQzone::PostComment> comments;
  for (int j = 0; j < count; ++j) {
    FakeQzone::PostComment comment;
    comment.id = std::to_string(j + 1);
    const bool by_owner = draw(post_seed, j, 1) % 5 == 0;
    const Person author =
        by_owner ? Person{owner_uin_, nick_} : friend_of(seed_, pick_friend(post_seed, j, 2));
    comment.uin = author.uin;
    comment.name = author.name;
    // Oldest first, half an hour or so apart.
    comment.time =
        created + (j + 1) * 1800LL + static_cast<long long>(draw(post_seed, j, 4) % 1700);
    // The time above keeps the order: comment 0 comes 1800 to 3499 seconds after the post and
    // comment 1 3600 to 5299, and since the draw stays below the step, neighbours are at least 101
    // seconds apart.
    PostText text;
    text.plain(words(Words::comment, draw(post_seed, j, 5)));
    if (draw(post_seed, j, 6) % 6 == 0) text.emoji(draw(post_seed, j, 7));
    comment.content = text.read;
    comment.sent_content = text.sent;
    if (draw(post_seed, j, 8) % 4 == 0) {
      const int replies = 1 + static_cast<int>(draw(post_seed, j, 9) % 3);
      // At most three replies, so j * 4 + r never gives two replies the same draw index: comment 2
      // uses 8 to 10, comment 3 starts at 12. A fifth reply would run into the next comment's
      // draws.
      for (int r = 0; r < replies; ++r) {
        // The owner answers the commenter by name; the commenter answers back.
        const bool owner_turn = r % 2 == 0;
        FakeQzone::PostComment reply;
        reply.id = std::to_string(r + 1);
        reply.uin = owner_turn ? owner_uin_ : comment.uin;
        reply.name = owner_turn ? nick_ : comment.name;
        reply.time = comment.time + (r + 1) * 600LL +
                     static_cast<long long>(draw(post_seed, j * 4 + r, 10) % 500);
        PostText answer;
        // The mention names the other side, the one being answered, not the reply's author.
        answer.mention(owner_turn ? Person{comment.uin, comment.name} : Person{owner_uin_, nick_});
        answer.plain(" ");
        answer.plain(owner_turn ? words(Words::owner_reply, draw(post_seed, j * 4 + r, 11))
                                : words(Words::comment, draw(post_seed, j * 4 + r, 12)));
        reply.content = answer.read;
        reply.sent_content = answer.sent;
        comment.replies.push_back(std::move(reply));
      }
    }
    comments.push_back(std::move(comment));
  }
  return comments;
}

// `index` and `from_feed` choose the stream of draws as they do in tid(), so a feed post and an
// extra post with the same index differ.
FakeQzone::Post PostGenerator::common(bool from_feed, int index, long long created,
                                      int pictures) const {
  const std::uint32_t stream = seed_ ^ (from_feed ? feed_post_salt : extra_post_salt);
  FakeQzone::Post post;
  post.tid = tid(from_feed, index);
  post.uin = owner_uin_;
  post.name = nick_;
  post.created = created;
  for (int k = 0; k < pictures; ++k) post.pictures.push_back(picture(post.tid, k));
  // Most posts have a few comments; some more than a page of the list carries.
  const auto spread = draw(stream, index, 4);
  // One draw serves twice: its last two digits choose the band, the rest the number within it.
  // 1290 falls in the top band (90) and gives 21 + 12 % 40 = 33 comments. Of 100 posts about 35
  // have none, 40 have 1 to 8, 13 have 9 to 20 and 12 have 21 to 60.
  const std::uint64_t more = spread / 100;
  int comments = 0;
  if (spread % 100 >= 88) {
    comments = 21 + static_cast<int>(more % 40);
  } else if (spread % 100 >= 75) {
    comments = 9 + static_cast<int>(more % 12);
  } else if (spread % 100 >= 35) {
    comments = 1 + static_cast<int>(more % 8);
  }
  post.comments =
      comments_of(static_cast<std::uint32_t>(draw(stream, index, 15)), created, comments);
  if (draw(stream, index, 5) % 6 == 0) {
    // Dividing by 6 drops the part already used by the test above, which is 0 here: a draw of 48
    // passes and gives 1 + 8 % 9 = 9.
    post.forward_count = 1 + static_cast<int>(draw(stream, index, 5) / 6 % 9);
  }
  post.device = words(Words::device, draw(stream, index, 6));
  if (draw(stream, index, 7) % 4 == 0)
    post.location = words(Words::place, draw(stream, index, 7) / 4);
  return post;
}

FakeQzone::Post PostGenerator::feed_post(int feed_index, const FeedOwnPost& shown,
                                         long long feed_minute) const {
  // The feed shows the first picture of a post that has any: the post has pictures exactly
  // when its feed item shows one.
  const std::uint64_t pictures = draw(seed_ ^ feed_post_salt, feed_index, 3);
  // One to twelve pictures, so some posts have more than the nine the list carries.
  FakeQzone::Post post = common(true, feed_index, feed_post_created(feed_index, feed_minute),
                                shown.has_picture ? 1 + static_cast<int>(pictures % 12) : 0);
  post.feed_index = feed_index;
  // For a forward the feed's text belongs to the original writer; it goes into forwarded_content,
  // and the owner's own content is not set.
  if (shown.forward) {
    post.forward = true;
    post.forwarded_uin = shown.forwarded_uin;
    post.forwarded_name = shown.forwarded_name;
    post.forwarded_content = shown.text;
  } else {
    post.content = post.sent_content = shown.text;
  }
  // Feed posts are listed with their whole text; only extra_post shortens.
  post.listed_content = post.content;
  post.listed_sent_content = post.sent_content;
  return post;
}

FakeQzone::Post PostGenerator::extra_post(int index) const {
  const std::uint32_t stream = seed_ ^ extra_post_salt;
  const auto picture_draw = draw(stream, index, 3);
  int pictures = 0;
  // The same split as for comments: 12 in 100 posts get 10 to 12 pictures, 43 get 1 to 9 and 45
  // get none. A draw of 1290 gives 10 + 12 % 3 = 10.
  if (picture_draw % 100 >= 88) {
    pictures = 10 + static_cast<int>(picture_draw / 100 % 3);
  } else if (picture_draw % 100 >= 45) {
    pictures = 1 + static_cast<int>(picture_draw / 100 % 9);
  }
  FakeQzone::Post post = common(false, index, extra_created(index), pictures);
  post.is_private = draw(stream, index, 2) % 100 < 15;

  // Shares of 100: 15 long texts (6 of them opening with a mention), 15 short with a mention, 15
  // with an emoji, 10 forwards, 45 plain.
  const auto kind = draw(stream, index, 1) % 100;
  const Person named = friend_of(seed_, pick_friend(stream, index, 8));
  const std::string_view phrase = words(Words::short_text, draw(stream, index, 10));
  PostText text;
  if (kind < 15) {
    if (kind < 6) {
      text.mention(named);
      text.plain(" ");
    }
    // Sentences in a row until the text is well past what the list shows.
    for (std::uint64_t s = draw(stream, index, 11); text.characters() <= listed_characters + 30;
         ++s) {
      // `s` may run past the end of the bank, since words() wraps it round. The loop stops once
      // the text has more than 130 characters, so a long post always exceeds the list's 100.
      text.plain(words(Words::long_sentence, s));
    }
  } else if (kind < 30) {
    text.mention(named);
    text.plain(" ");
    text.plain(phrase);
  } else if (kind < 45) {
    text.plain(phrase);
    text.plain(" ");
    text.emoji(draw(stream, index, 12));
  } else if (kind < 55) {
    text.plain(words(Words::forward_remark, draw(stream, index, 12)));
    post.forward = true;
    post.forwarded_uin = named.uin;
    post.forwarded_name = named.name;
    post.forwarded_content = phrase;
  } else {
    text.plain(phrase);
  }
  post.content = text.read;
  post.sent_content = text.sent;
  // Counts the sent form, where a mention's markup is longer than the name a reader sees. Exactly
  // 100 characters is not yet long.
  post.long_text = text.characters() > listed_characters;
  const PostText listed = post.long_text ? text.cut(listed_characters) : text;
  post.listed_content = listed.read;
  post.listed_sent_content = listed.sent;
  return post;
}

}  // namespace fakeqzone
