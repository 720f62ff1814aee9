/*
 * Turns the service double's posts and guestbook into the archive's own source types and stores
 * each list as one walk holding a single page. The double is set up from the same account as the
 * feed, the lists are converted in memory, and only then are both written under the run the caller
 * has begun. The caller must still have that run open.
 */
#include "archive_filler/generated_owner_lists.h"

#include <algorithm>
#include <vector>

#include "archive/source_store.h"
#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/post_json.h"

namespace archive_filler {

namespace {

using namespace loomhaven;

// The double's values are the texts as a reader of its answers gets them; a harvest keeps
// what the list gives of the pictures.
sources::PostComment comment_of(const fakeqzone::FakeQzone::PostComment& comment) {
  // The replies start empty and are filled below by the same function, so a thread of any depth is
  // kept; the recursion stops at a comment without replies.
  sources::PostComment held{comment.id,   comment.uin,     comment.name,
                            comment.time, comment.content, {}};
  for (const auto& reply : comment.replies) held.replies.push_back(comment_of(reply));
  return held;
}

sources::Post post_of(const fakeqzone::FakeQzone::Post& post) {
  sources::Post held;
  held.tid = post.tid;
  held.uin = post.uin;
  held.name = post.name;
  held.created = post.created;
  held.content = post.content;
  // Counts the top-level comments only: one comment with two replies gives 1.
  held.comment_count = static_cast<std::int64_t>(post.comments.size());
  held.forward_count = post.forward_count;
  held.picture_total = static_cast<std::int64_t>(post.pictures.size());
  // The total above keeps the full number while only the listed pictures are copied, so
  // picture_total can be larger than pictures.size(). A post without pictures gives 0 for both.
  const std::size_t listed = std::min(post.pictures.size(), fakeqzone::listed_pictures);
  for (std::size_t k = 0; k < listed; ++k) {
    const auto& picture = post.pictures[k];
    held.pictures.push_back(
        {picture.largest, picture.large, picture.medium, picture.small, picture.id});
  }
  for (const auto& comment : post.comments) held.comments.push_back(comment_of(comment));
  held.is_private = post.is_private;
  held.location = post.location;
  held.device = post.device;
  // Left unset for a post that forwards nothing, since a reader tells a forward by the presence of
  // this value.
  if (post.forward) {
    held.forward =
        sources::PostForward{post.forwarded_uin, post.forwarded_name, post.forwarded_content};
  }
  return held;
}

sources::GuestbookMessage message_of(const fakeqzone::FakeQzone::GuestbookMessage& message) {
  sources::GuestbookMessage held{
      message.id, message.uin, message.name, message.time, message.content, message.is_private, {}};
  for (const auto& reply : message.replies) {
    held.replies.push_back({reply.uin, reply.name, reply.time, reply.content});
  }
  return held;
}

// The total equals the rows on the page, so the single page accounts for the whole list, also when
// it is empty.
sources::ListAnswerHead whole_list(std::size_t total) {
  sources::ListAnswerHead head;
  head.kind = sources::ListAnswerKind::rows;
  head.total = static_cast<std::int64_t>(total);
  return head;
}

// One page of the whole list, and the walk that held it ended at the list's end.
void put_whole(SourceStore& store, sources::SourceKey key, const sources::SourcePage& page) {
  // The page is stored under this walk, so the walk is begun first and ended only after the page
  // is put.
  const SourceWalk walk = store.begin_walk(key, true);
  store.put_page(walk, static_cast<std::int64_t>(sources::rows_of(page)), page, std::nullopt);
  store.end_walk(walk, true);
}

}  // namespace

void write_generated_owner_lists(Archive& archive, std::int64_t run,
                                 const GeneratedAccount& account) {
  fakeqzone::Options options;
  // Items and seed match those given to the feed's generator, which lets the lists hold the feed's
  // own posts.
  options.items = account.items;
  options.seed = account.seed;
  // The double takes the account with a leading "o": 123456789 becomes o123456789.
  options.account_uin = "o" + account.uin;
  options.nick = account.nickname;
  options.guestbook = account.guestbook;
  fakeqzone::FakeQzone fake(options);
  // Set before the posts are read, so that their picture addresses can point at the account's
  // host.
  fake.set_origin(account.origin);

  sources::PostListPage posts;
  for (int i = 0; i < fake.posts_total(); ++i) posts.posts.push_back(post_of(fake.post(i)));
  // The row count is set before the head, whose total is taken from it.
  posts.rows = posts.posts.size();
  posts.head = whole_list(posts.rows);
  sources::GuestbookPage guestbook;
  for (int i = 0; i < fake.guestbook_total(); ++i) {
    guestbook.messages.push_back(message_of(fake.guestbook_message(i)));
  }
  guestbook.rows = guestbook.messages.size();
  guestbook.head = whole_list(guestbook.rows);

  // One store, bound to the run, takes both lists, each in a walk of its own.
  SourceStore store(archive, run);
  put_whole(store, sources::SourceKey::posts, posts);
  put_whole(store, sources::SourceKey::guestbook, guestbook);
}

}  // namespace archive_filler
