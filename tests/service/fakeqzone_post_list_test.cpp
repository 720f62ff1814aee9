// The double's post list and post details read with the client's own requests and readers
// over real HTTP: the whole list walked by position, the feed's own posts in it, long
// posts and comments through the detail, and the pictures at every size.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_lists.h"
#include "fakeqzone/fake_qzone.h"
#include "sources/service_time.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::ListSource;
using fakewire::Lists;

fakeqzone::Options lists_account(int items, std::uint32_t seed,
                                 std::optional<int> posts = std::nullopt) {
  fakeqzone::Options options = fakewire::account(items, seed);
  options.posts = posts;
  return options;
}

// The feed's items written by the account itself: its posts and forwards.
std::vector<int> owner_items(const FakeQzone& fake, const std::vector<int>& indices,
                             const std::string& owner) {
  std::vector<int> own;
  for (const int i : indices) {
    if (fake.item(i).author_uin == owner) own.push_back(i);
  }
  return own;
}

std::vector<int> first_items(int count) {
  std::vector<int> indices(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) indices[static_cast<std::size_t>(i)] = i;
  return indices;
}

void expect_comment(const sources::PostComment& read, const FakeQzone::PostComment& expected) {
  EXPECT_EQ(read.id, expected.id);
  EXPECT_EQ(read.uin, expected.uin);
  EXPECT_EQ(read.name, expected.name);
  EXPECT_EQ(read.time, expected.time);
  EXPECT_EQ(read.content, expected.content);
  ASSERT_EQ(read.replies.size(), expected.replies.size());
  for (std::size_t r = 0; r < read.replies.size(); ++r) {
    EXPECT_EQ(read.replies[r].uin, expected.replies[r].uin);
    EXPECT_EQ(read.replies[r].time, expected.replies[r].time);
    EXPECT_EQ(read.replies[r].content, expected.replies[r].content);
  }
}

// A post as the list gives it: the text cut when long, at most 9 pictures and 20 comments.
void expect_listed(const sources::Post& read, const FakeQzone::Post& expected) {
  EXPECT_EQ(read.tid, expected.tid);
  EXPECT_EQ(read.uin, expected.uin);
  EXPECT_EQ(read.name, expected.name);
  EXPECT_EQ(read.created, expected.created);
  EXPECT_EQ(read.content, expected.listed_content);
  EXPECT_EQ(read.content_cut, expected.long_text);
  EXPECT_EQ(read.comment_count, static_cast<std::int64_t>(expected.comments.size()));
  EXPECT_EQ(read.forward_count, expected.forward_count);
  EXPECT_EQ(read.picture_total, static_cast<std::int64_t>(expected.pictures.size()));
  ASSERT_EQ(read.pictures.size(), std::min<std::size_t>(9, expected.pictures.size()));
  for (std::size_t k = 0; k < read.pictures.size(); ++k) {
    EXPECT_EQ(read.pictures[k].largest, expected.pictures[k].largest);
    EXPECT_EQ(read.pictures[k].large, expected.pictures[k].large);
    EXPECT_EQ(read.pictures[k].medium, expected.pictures[k].medium);
    EXPECT_EQ(read.pictures[k].small, expected.pictures[k].small);
    EXPECT_EQ(read.pictures[k].id, expected.pictures[k].id);
  }
  ASSERT_EQ(read.comments.size(), std::min<std::size_t>(20, expected.comments.size()));
  for (std::size_t j = 0; j < read.comments.size(); ++j) {
    expect_comment(read.comments[j], expected.comments[j]);
  }
  EXPECT_EQ(read.is_private, expected.is_private);
  EXPECT_EQ(read.location, expected.location);
  EXPECT_EQ(read.device, expected.device);
  ASSERT_EQ(read.forward.has_value(), expected.forward);
  if (read.forward) {
    EXPECT_EQ(read.forward->uin, expected.forwarded_uin);
    EXPECT_EQ(read.forward->name, expected.forwarded_name);
    EXPECT_EQ(read.forward->content, expected.forwarded_content);
  }
}

// The list walked from position 0, each page from where the rows received end, holds every
// post once, newest first, as many as the list says and the account was made with; pages
// shorter than asked move the position on by what they held.
TEST(FakeQzonePostList, WalkedByPositionItHoldsEveryPostOnceNewestFirst) {
  const struct Case {
    const char* name;
    int items;
    std::uint32_t seed;
    std::optional<int> posts;
    std::optional<int> page_rows;
  } cases[] = {
      {"the feed's own and as many again", 120, 11, std::nullopt, std::nullopt},
      {"no feed, posts that never reached it", 0, 12, 45, std::nullopt},
      {"fewer asked for than the feed holds", 80, 13, 5, std::nullopt},
      {"more asked for than the feed holds", 40, 14, 70, std::nullopt},
      {"pages of 17 rows", 120, 11, std::nullopt, 17},
      {"an empty list", 0, 15, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lists lists{lists_account(c.items, c.seed, c.posts)};
    lists.fake.set_list_page_rows(ListSource::post_list, c.page_rows);
    const int own =
        static_cast<int>(owner_items(lists.fake, first_items(c.items), lists.keys.uin).size());
    const int expected_total = c.posts ? std::max(*c.posts, own) : 2 * own;

    const auto walk = lists.walk_posts();
    ASSERT_TRUE(walk.every_answer_had_rows_kind);
    ASSERT_EQ(walk.total, expected_total);
    ASSERT_EQ(lists.fake.posts_total(), expected_total);
    ASSERT_EQ(walk.rows.size(), static_cast<std::size_t>(expected_total));

    std::set<std::string> tids;
    for (std::size_t i = 0; i < walk.rows.size(); ++i) {
      SCOPED_TRACE("post " + std::to_string(i));
      tids.insert(walk.rows[i].tid);
      if (i > 0) {
        EXPECT_LE(walk.rows[i].created, walk.rows[i - 1].created);
      }
      expect_listed(walk.rows[i], lists.fake.post(static_cast<int>(i)));
    }
    EXPECT_EQ(tids.size(), walk.rows.size());

    // Full pages, then the rest, then an empty answer past the end.
    const std::size_t per_page = static_cast<std::size_t>(c.page_rows.value_or(20));
    ASSERT_FALSE(walk.pages.empty());
    EXPECT_EQ(walk.pages.back(), 0u);
    for (std::size_t k = 0; k + 2 < walk.pages.size(); ++k) {
      EXPECT_EQ(walk.pages[k], per_page);
    }

    // The client asked for 20 each time, from where the rows received ended.
    const auto requests = lists.fake.requests_to(lists.fake.post_list_path());
    ASSERT_EQ(requests.size(), walk.pages.size());
    std::size_t position = 0;
    for (std::size_t k = 0; k < requests.size(); ++k) {
      const std::string& query = requests[k].query;
      EXPECT_NE(query.find("&pos=" + std::to_string(position) + "&num=20&"), std::string::npos)
          << query;
      position += walk.pages[k];
    }
  }
}

struct ShownPost {
  int feed_index;
  std::string text;
  std::optional<std::string> forwarded_from;
};

// What the feed shows of item i when the owner wrote it: "nick ：TEXT" for a post,
// "转发 NAME 的说说：TEXT" for a forward.
ShownPost shown_post(const FakeQzone& fake, int index, const std::string& nick) {
  const std::string content = fake.item(index).content;
  const std::string post_prefix = nick + " ：";
  if (content.starts_with(post_prefix)) return {index, content.substr(post_prefix.size()), {}};
  const std::string forward_prefix = "转发 ";
  const std::string between = " 的说说：";
  const auto at = content.find(between);
  EXPECT_TRUE(content.starts_with(forward_prefix) && at != std::string::npos) << content;
  if (at == std::string::npos) return {index, content, {}};
  return {index, content.substr(at + between.size()),
          content.substr(forward_prefix.size(), at - forward_prefix.size())};
}

bool same_minute(std::int64_t created, const DateTime& published) {
  auto at = sources::service_time(created);
  if (!at) return false;
  at->second = 0;
  return *at == published;
}

// The feed's own posts found in the list by time (to the minute) and text, each in a post
// of its own; the posts left over are those that never reached the feed.
std::vector<bool> match_feed_posts(const FakeQzone& fake, const std::vector<int>& feed_posts,
                                   const std::vector<sources::Post>& listed,
                                   const std::string& nick) {
  std::vector<bool> from_feed(listed.size(), false);
  for (const int i : feed_posts) {
    const ShownPost shown = shown_post(fake, i, nick);
    const DateTime published = fake.published(i);
    bool found = false;
    for (std::size_t p = 0; p < listed.size() && !found; ++p) {
      const sources::Post& post = listed[p];
      if (from_feed[p] || !same_minute(post.created, published)) continue;
      const bool same_text = shown.forwarded_from
                                 ? post.forward && post.forward->name == *shown.forwarded_from &&
                                       post.forward->content == shown.text
                                 : !post.forward && post.content == shown.text;
      if (same_text) found = from_feed[p] = true;
    }
    EXPECT_TRUE(found) << "feed item " << i << ": " << fake.item(i).content;
  }
  return from_feed;
}

TEST(FakeQzonePostList, EveryPostOfTheOwnerTheFeedShowsIsThereWithItsTimeAndText) {
  for (const bool repeats : {false, true}) {
    SCOPED_TRACE(repeats ? "with the traps of a real account" : "plain account");
    fakeqzone::Options options = lists_account(150, repeats ? 22 : 21);
    options.repeats = repeats;
    Lists lists{options};
    const std::string nick = options.nick;
    const std::vector<int> feed_posts =
        owner_items(lists.fake, lists.fake.feed_indices(), lists.keys.uin);
    ASSERT_GT(feed_posts.size(), 30u);

    const auto walk = lists.walk_posts();
    ASSERT_EQ(walk.rows.size(), 2 * feed_posts.size());
    const std::vector<bool> from_feed = match_feed_posts(lists.fake, feed_posts, walk.rows, nick);
    EXPECT_EQ(std::count(from_feed.begin(), from_feed.end(), true),
              static_cast<std::ptrdiff_t>(feed_posts.size()));
    // The posts that never reached the feed fall among the feed's, not after them all.
    int turns = 0;
    for (std::size_t p = 1; p < from_feed.size(); ++p) turns += from_feed[p] != from_feed[p - 1];
    EXPECT_GT(turns, 20);
  }
}

// Items the feed gains on top bring their posts into the list; deleted items take theirs
// away; the posts that never reached the feed stay.
TEST(FakeQzonePostList, FollowsTheFeedAsItGainsAndLosesItems) {
  Lists lists{lists_account(100, 23)};
  const std::string owner = lists.keys.uin;
  const auto before = lists.walk_posts();
  const std::vector<int> own_before = owner_items(lists.fake, lists.fake.feed_indices(), owner);
  ASSERT_GE(own_before.size(), 4u);
  std::map<std::string, std::optional<int>> feed_index_before;
  for (int p = 0; p < lists.fake.posts_total(); ++p) {
    const FakeQzone::Post post = lists.fake.post(p);
    feed_index_before[post.tid] = post.feed_index;
  }
  ASSERT_EQ(feed_index_before.size(), before.rows.size());

  lists.fake.add_items_on_top(12);
  const std::vector<int> deleted = {own_before[0], own_before[2], own_before[3]};
  lists.fake.delete_items(deleted);
  const std::vector<int> own_after = owner_items(lists.fake, lists.fake.feed_indices(), owner);
  ASSERT_GT(own_after.size() + deleted.size(), own_before.size()) << "posts among the new items";

  const auto after = lists.walk_posts();
  const std::size_t extras = before.rows.size() - own_before.size();
  ASSERT_EQ(after.rows.size(), own_after.size() + extras);
  ASSERT_EQ(after.total, static_cast<std::int64_t>(after.rows.size()));
  const auto from_feed = match_feed_posts(lists.fake, own_after, after.rows, "小明");
  EXPECT_EQ(std::count(from_feed.begin(), from_feed.end(), true),
            static_cast<std::ptrdiff_t>(own_after.size()));
  // The deleted items' posts are gone, by their ids too; every other post is still there.
  std::set<std::string> tids_after;
  for (const auto& post : after.rows) tids_after.insert(post.tid);
  std::size_t gone = 0;
  for (const auto& [tid, feed_index] : feed_index_before) {
    const bool was_deleted =
        feed_index && std::find(deleted.begin(), deleted.end(), *feed_index) != deleted.end();
    gone += was_deleted;
    EXPECT_EQ(tids_after.count(tid), was_deleted ? 0u : 1u) << tid;
  }
  EXPECT_EQ(gone, deleted.size());
}

// The detail has a long post's text whole, and its comments paged by position give every
// comment of the post, as many as the list counted, each once.
TEST(FakeQzonePostList, DetailGivesLongPostsWholeAndEveryCommentPageByPage) {
  for (const std::optional<int> page_rows : {std::optional<int>{}, std::optional<int>{7}}) {
    SCOPED_TRACE(page_rows ? "detail pages of 7 comments" : "detail pages as asked");
    Lists lists{lists_account(100, 31)};
    lists.fake.set_list_page_rows(ListSource::post_detail, page_rows);
    const auto walk = lists.walk_posts();
    int long_posts = 0, many_comments = 0, replies = 0;
    for (std::size_t i = 0; i < walk.rows.size(); ++i) {
      const sources::Post& listed = walk.rows[i];
      if (!listed.wants_detail()) continue;
      SCOPED_TRACE("post " + std::to_string(i));
      const FakeQzone::Post expected = lists.fake.post(static_cast<int>(i));
      const auto whole = lists.whole_post(listed.tid);
      ASSERT_TRUE(whole.post.has_value());
      EXPECT_EQ(whole.post->tid, listed.tid);
      EXPECT_FALSE(whole.post->content_cut);
      EXPECT_EQ(whole.post->content, expected.content);
      if (listed.content_cut) {
        ++long_posts;
        EXPECT_TRUE(whole.post->content.starts_with(listed.content));
        EXPECT_GT(whole.post->content.size(), listed.content.size());
      }
      if (listed.comment_count > 20) ++many_comments;
      ASSERT_EQ(static_cast<std::int64_t>(whole.comments.size()), listed.comment_count);
      for (std::size_t j = 0; j < whole.comments.size(); ++j) {
        expect_comment(whole.comments[j], expected.comments[j]);
        replies += static_cast<int>(whole.comments[j].replies.size());
      }
      for (const std::size_t rows : whole.pages) {
        EXPECT_LE(rows, static_cast<std::size_t>(page_rows.value_or(20)));
      }
    }
    EXPECT_GT(long_posts, 0);
    EXPECT_GT(many_comments, 0);
    EXPECT_GT(replies, 0);
    // A tid the list never gave is no post.
    EXPECT_NE(lists.detail("0123456789abcdef01234567", 0).head.kind, sources::ListAnswerKind::rows);
  }
}

struct PngSize {
  unsigned width = 0, height = 0;
};

std::optional<PngSize> png_size(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    return std::nullopt;
  }
  const PngSize size{image.width, image.height};
  png_image_free(&image);
  return size;
}

// Each size of a post's pictures has an address of its own on the double, downloads as a
// picture, and is larger than the size before it; the list sends 9 of a post's pictures,
// the detail all of them.
TEST(FakeQzonePostList, PicturesDownloadAtEverySizeAndTheLargestIsLargest) {
  Lists lists{lists_account(0, 41, 60)};
  const auto walk = lists.walk_posts();
  const auto many = std::find_if(walk.rows.begin(), walk.rows.end(),
                                 [](const sources::Post& p) { return p.picture_total > 9; });
  ASSERT_NE(many, walk.rows.end());
  EXPECT_EQ(many->pictures.size(), 9u);
  const auto whole = lists.whole_post(many->tid);
  ASSERT_TRUE(whole.post.has_value());
  ASSERT_EQ(static_cast<std::int64_t>(whole.post->pictures.size()), many->picture_total);

  std::set<std::string> addresses;
  std::set<std::string> largest_bodies;
  const auto& pictures = whole.post->pictures;
  for (const std::size_t k : {std::size_t{0}, std::size_t{1}, pictures.size() - 1}) {
    SCOPED_TRACE("picture " + std::to_string(k));
    const sources::PostPicture& picture = pictures[k];
    unsigned previous = 0;
    for (const std::string* address :
         {&picture.small, &picture.medium, &picture.large, &picture.largest}) {
      EXPECT_TRUE(address->starts_with(lists.fake.origin() + "/")) << *address;
      EXPECT_TRUE(addresses.insert(*address).second) << "one address per size and picture";
      HttpRequest request;
      request.url = *address;
      const HttpResponse r = lists.client.get(request);
      ASSERT_EQ(r.status, 200) << *address;
      EXPECT_EQ(r.content_type, "image/png");
      const auto size = png_size(r.body);
      ASSERT_TRUE(size.has_value()) << *address;
      EXPECT_EQ(size->width, size->height);
      EXPECT_GT(size->width, previous) << *address;
      previous = size->width;
      if (address == &picture.largest) largest_bodies.insert(r.body);
    }
    EXPECT_EQ(picture.best_address(), picture.largest);
  }
  EXPECT_EQ(largest_bodies.size(), 3u) << "pictures differ from one another";
  EXPECT_EQ(lists.get("/photo/" + many->tid + "_0/x.png").status, 404);
}

// A generated list has every kind of post the client must keep; the same seed makes the
// same list and another seed another.
TEST(FakeQzonePostList, HoldsEveryKindOfPostFixedByTheSeed) {
  Lists lists{lists_account(120, 51)};
  const auto walk = lists.walk_posts();
  int long_posts = 0, private_posts = 0, forwards = 0, no_pictures = 0, some_pictures = 0,
      more_pictures_than_sent = 0, many_comments = 0, replies = 0, mentions = 0, emoji = 0,
      places = 0, devices = 0, forwarded = 0;
  for (const sources::Post& post : walk.rows) {
    long_posts += post.content_cut;
    private_posts += post.is_private;
    forwards += post.forward.has_value();
    no_pictures += post.picture_total == 0;
    some_pictures += post.picture_total > 0 && post.picture_total <= 9;
    more_pictures_than_sent += post.picture_total > 9;
    many_comments += post.comment_count > 20;
    for (const auto& comment : post.comments) replies += !comment.replies.empty();
    EXPECT_EQ(post.content.find("@{"), std::string::npos) << "mentions read as @nick";
    mentions += post.content.find('@') != std::string::npos;
    emoji += post.content.find("[em]e") != std::string::npos;
    places += !post.location.empty();
    devices += !post.device.empty();
    forwarded += post.forward_count > 0;
  }
  for (const int kind :
       {long_posts, private_posts, forwards, no_pictures, some_pictures, more_pictures_than_sent,
        many_comments, replies, mentions, emoji, places, devices, forwarded}) {
    EXPECT_GT(kind, 0);
  }
  EXPECT_NE(lists.post_list_answer(0).body.find("@{uin:"), std::string::npos);

  const FakeQzone same{lists_account(120, 51)};
  const FakeQzone other{lists_account(120, 52)};
  int differing = 0;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(same.post(i).tid, lists.fake.post(i).tid);
    EXPECT_EQ(same.post(i).sent_content, lists.fake.post(i).sent_content);
    EXPECT_EQ(same.post(i).comments.size(), lists.fake.post(i).comments.size());
    differing += other.post(i).sent_content != lists.fake.post(i).sent_content;
  }
  EXPECT_GT(differing, 20);
}

}  // namespace
}  // namespace loomhaven
