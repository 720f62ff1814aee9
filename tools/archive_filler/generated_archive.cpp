#include "archive_filler/generated_archive.h"

#include <fstream>
#include <functional>
#include <vector>

#include "archive/archive.h"
#include "archive/source_store.h"
#include "export/html_export.h"
#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/feed_generator.h"
#include "fakeqzone/pictures.h"
#include "files/picture_name.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"

namespace archive_filler {

namespace {

using namespace loomhaven;

constexpr int page_size = 100;

class FixedClock final : public Clock {
 public:
  explicit FixedClock(const DateTime& now) : now_(now) {}
  DateTime now_local() const override { return now_; }
  double unix_seconds() const override { return 0; }

 private:
  DateTime now_;
};

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void save_pictures(const std::filesystem::path& folder, const std::vector<FeedItem>& items,
                   std::uint32_t seed) {
  std::filesystem::create_directories(folder / "images");
  for (const FeedItem& item : items) {
    const auto& address = item.message->images;
    if (!address || !is_remote_picture(*address)) continue;
    const auto key = static_cast<std::uint32_t>(std::hash<std::string>{}(*address)) ^ seed;
    write_file(folder / "images" / picture_file_name(*address), fakeqzone::keyed_png(key, 96));
  }
}

sources::PostComment comment_of(const fakeqzone::FakeQzone::PostComment& c) {
  sources::PostComment comment{c.id, c.uin, c.name, c.time, c.content, {}};
  for (const auto& reply : c.replies) comment.replies.push_back(comment_of(reply));
  return comment;
}

// A double that is not serving writes its pictures' addresses without its origin.
std::string on_origin(const std::string& origin, const std::string& address) {
  return address.starts_with("/") ? origin + address : address;
}

// A post as the client reads it whole from the double (its detail: every picture and
// comment, the text uncut), its pictures on `origin`.
sources::Post post_of(const fakeqzone::FakeQzone::Post& p, const std::string& origin) {
  sources::Post post;
  post.tid = p.tid;
  post.uin = p.uin;
  post.name = p.name;
  post.created = p.created;
  post.content = p.content;
  post.comment_count = static_cast<std::int64_t>(p.comments.size());
  post.forward_count = p.forward_count;
  post.picture_total = static_cast<std::int64_t>(p.pictures.size());
  for (const auto& picture : p.pictures) {
    post.pictures.push_back(sources::PostPicture{
        on_origin(origin, picture.largest), on_origin(origin, picture.large),
        on_origin(origin, picture.medium), on_origin(origin, picture.small), picture.id});
  }
  for (const auto& c : p.comments) post.comments.push_back(comment_of(c));
  post.is_private = p.is_private;
  post.location = p.location;
  post.device = p.device;
  if (p.forward) {
    post.forward = sources::PostForward{p.forwarded_uin, p.forwarded_name, p.forwarded_content};
  }
  return post;
}

sources::GuestbookMessage message_of(const fakeqzone::FakeQzone::GuestbookMessage& m) {
  sources::GuestbookMessage message{m.id, m.uin, m.name, m.time, m.content, m.is_private, {}};
  for (const auto& r : m.replies) message.replies.push_back({r.uin, r.name, r.time, r.content});
  return message;
}

void save_post_pictures(const std::filesystem::path& folder, const sources::Post& post,
                        std::uint32_t seed) {
  for (const sources::PostPicture& picture : post.pictures) {
    const std::string address = picture.best_address();
    const auto key = static_cast<std::uint32_t>(std::hash<std::string>{}(address)) ^ seed;
    write_file(folder / "images" / picture_file_name(address), fakeqzone::keyed_png(key, 96));
  }
}

// The owner's lists as a harvest that walked them whole keeps them, a page at a time.
void write_owner_lists(Archive& archive, std::int64_t run, const GeneratedAccount& account,
                       const std::filesystem::path& folder) {
  if (account.posts == 0 && account.guestbook == 0) return;
  fakeqzone::Options options;
  options.items = account.items;
  options.seed = account.seed;
  options.account_uin = "o" + account.uin;
  options.nick = account.nickname;
  options.posts = account.posts;
  options.guestbook = account.guestbook;
  const fakeqzone::FakeQzone fake(options);
  SourceStore store(archive, run);
  if (account.posts > 0) {
    if (account.save_pictures) std::filesystem::create_directories(folder / "images");
    const int total = fake.posts_total();
    const SourceWalk walk = store.begin_walk(sources::SourceKey::posts, false);
    for (int first = 0; first < total; first += 20) {
      sources::PostListPage page;
      page.head.kind = sources::ListAnswerKind::rows;
      page.head.total = total;
      for (int i = first; i < std::min(first + 20, total); ++i) {
        page.posts.push_back(post_of(fake.post(i), account.origin));
        if (account.save_pictures) save_post_pictures(folder, page.posts.back(), account.seed);
      }
      page.rows = page.posts.size();
      store.put_page(walk, first + static_cast<int>(page.rows), page, std::nullopt);
    }
    store.end_walk(walk, true);
  }
  if (account.guestbook > 0) {
    const int total = fake.guestbook_total();
    const SourceWalk walk = store.begin_walk(sources::SourceKey::guestbook, false);
    for (int first = 0; first < total; first += 10) {
      sources::GuestbookPage page;
      page.head.kind = sources::ListAnswerKind::rows;
      page.head.total = total;
      for (int i = first; i < std::min(first + 10, total); ++i) {
        page.messages.push_back(message_of(fake.guestbook_message(i)));
      }
      page.rows = page.messages.size();
      store.put_page(walk, first + static_cast<int>(page.rows), page, std::nullopt);
    }
    store.end_walk(walk, true);
  }
}

}  // namespace

std::filesystem::path write_generated_archive(const std::filesystem::path& base,
                                              const GeneratedAccount& account) {
  const std::filesystem::path folder = base / account.uin;
  const Endpoints endpoints = Endpoints::all_at(account.origin);
  fakeqzone::FeedGenerator generator(account.seed, account.uin, account.nickname, account.origin);
  generator.set_day_only_times(account.day_only_times);
  const FixedClock clock(account.now);
  Archive archive(Archive::file_in(folder));
  archive.set_account(account.uin, account.nickname);
  archive.set_account_avatar(fakeqzone::keyed_png(account.seed, 80), account.now);
  const auto run = archive.begin_run(HarvestMode::first, account.now);
  const auto walk = archive.start_walk(WalkKind::full, run).id;
  for (int offset = 0; offset < account.items; offset += page_size) {
    const int count = std::min(page_size, account.items - offset);
    const std::vector<FeedItem> items = parse_feed_items(
        process_old_html(generator.page(offset, count, account.items)), clock, endpoints);
    archive.commit_page(PageToCommit{walk, run, offset, offset + count, &items});
    if (account.save_pictures) save_pictures(folder, items, account.seed);
  }
  if (account.outcome == HarvestOutcome::complete)
    archive.finish_walk(walk, run, WalkState::complete);
  write_owner_lists(archive, run, account, folder);
  archive.end_run(run, account.outcome, account.now.plus_seconds(180));
  return archive.path();
}

}  // namespace archive_filler
