// The owner's post list as it reads now: the feed's own posts (as the feed shows them now,
// with the items it gained or lost) and the posts that never reached the feed, newest
// first. Made once and kept until the account changes, so that paging through a large
// account costs only its pages.
#include <algorithm>
#include <tuple>

#include "fakeqzone/fake_state.h"

namespace fakeqzone {

namespace {

constexpr int max_posts = 200000;

}  // namespace

PostGenerator FakeState::post_generator() const {
  return PostGenerator{options.seed, plain_account(), options.nick, origin};
}

GuestbookGenerator FakeState::guestbook_generator() const {
  return GuestbookGenerator{options.seed, plain_account(), options.nick};
}

const std::vector<PostListEntry>& FakeState::post_list() {
  PostListMadeOf made_of{options.seed,    options.items, options.posts,
                         options.repeats, added_on_top,  deleted};
  if (post_list_made_of == made_of) return post_list_entries;

  const FeedGenerator feed = generator();
  const PostGenerator posts = post_generator();
  std::vector<PostListEntry> entries;
  // How many of its own posts the feed held as generated: the extras make up the rest.
  int generated_own = 0;
  for (int index = -added_on_top; index < options.items; ++index) {
    if (!feed.own_post(index)) continue;
    if (index >= 0) ++generated_own;
    if (deleted.contains(index)) continue;
    entries.push_back({true, index, posts.feed_post_created(index, feed.published_minute(index))});
  }
  const int wanted = std::clamp(options.posts.value_or(2 * generated_own), 0, max_posts);
  for (int extra = 0; extra < wanted - generated_own; ++extra) {
    entries.push_back({false, extra, posts.extra_created(extra)});
  }
  // Newest first; of posts sent in the same second, the feed's come first, in its order.
  std::sort(entries.begin(), entries.end(), [](const PostListEntry& a, const PostListEntry& b) {
    return std::tuple{-a.created, !a.from_feed, a.index} <
           std::tuple{-b.created, !b.from_feed, b.index};
  });
  post_list_entries = std::move(entries);
  post_list_made_of = std::move(made_of);
  return post_list_entries;
}

std::optional<PostListEntry> FakeState::post_entry(std::string_view tid) {
  const auto source = post_generator().source_of_tid(tid);
  if (!source) return std::nullopt;
  const auto& entries = post_list();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const PostListEntry& e) {
    return e.from_feed == source->first && e.index == source->second;
  });
  if (found == entries.end()) return std::nullopt;
  return *found;
}

FakeQzone::Post FakeState::post_of(const PostListEntry& entry) const {
  const PostGenerator posts = post_generator();
  if (!entry.from_feed) return posts.extra_post(entry.index);
  const FeedGenerator feed = generator();
  const auto shown = feed.own_post(entry.index);
  return posts.feed_post(entry.index, shown.value_or(FeedOwnPost{}),
                         feed.published_minute(entry.index));
}

}  // namespace fakeqzone
