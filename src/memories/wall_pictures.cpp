#include "memories/wall_pictures.h"

#include <algorithm>
#include <unordered_set>

#include "memories/owner_history.h"
#include "sources/service_time.h"

namespace loomhaven::memories {

namespace {

DateTime sort_time(const WallPicture& p) { return p.time.value_or(DateTime::earliest()); }

}  // namespace

std::vector<WallPicture> wall_pictures(const StateSnapshot& feed,
                                       const sources::SourceLists& owner) {
  // The feed's items that are posts of the list: merging leaves them out of 说说.
  std::unordered_set<const Message*> posts_of_the_list;
  if (owner.posts) {
    const StateSnapshot merged = with_owner_lists(feed, owner);
    std::unordered_set<const Message*> kept;
    for (const MessagePtr& m : merged.user_says) kept.insert(m.get());
    for (const MessagePtr& m : feed.user_says) {
      if (!kept.contains(m.get())) posts_of_the_list.insert(m.get());
    }
  }

  std::vector<WallPicture> feed_pictures;
  for (const MessagePtr& message : feed.all_messages) {
    if (!message || !message->images || !is_remote_picture(*message->images)) continue;
    if (posts_of_the_list.contains(message.get())) continue;
    feed_pictures.push_back(
        WallPicture{*message->images, *message->images, message->time, message, {}, 0, 0});
  }
  std::vector<WallPicture> post_pictures;
  if (owner.posts) {
    for (const sources::Post& post : *owner.posts) {
      const auto time = sources::service_time(post.created);
      for (std::size_t i = 0; i < post.pictures.size(); ++i) {
        const sources::PostPicture& picture = post.pictures[i];
        std::string best = picture.best_address();
        if (!is_remote_picture(best)) continue;
        const std::string& shown = is_remote_picture(picture.medium) ? picture.medium : best;
        post_pictures.push_back(
            WallPicture{best, shown, time, nullptr, post.tid, i + 1, post.pictures.size()});
      }
    }
  }

  // The posts' among the feed's by time, the feed's before the posts' of equal times; the
  // feed's keep the order of all messages (newest first, as post-processing leaves it).
  const auto newer = [](const WallPicture& a, const WallPicture& b) {
    return sort_time(a) > sort_time(b);
  };
  // The feed's own tiles stay one per item, equal addresses kept apart as the wall always
  // had them; a post's picture is shown once, and not again where a feed item shows it.
  std::unordered_set<std::string> seen;
  for (const WallPicture& p : feed_pictures) seen.insert(p.address);
  std::stable_sort(post_pictures.begin(), post_pictures.end(), newer);
  std::vector<WallPicture> all;
  all.reserve(feed_pictures.size() + post_pictures.size());
  std::merge(std::make_move_iterator(feed_pictures.begin()),
             std::make_move_iterator(feed_pictures.end()),
             std::make_move_iterator(post_pictures.begin()),
             std::make_move_iterator(post_pictures.end()), std::back_inserter(all), newer);
  std::erase_if(all, [&seen](const WallPicture& p) {
    return !p.message && !seen.insert(p.address).second;
  });
  return all;
}

}  // namespace loomhaven::memories
