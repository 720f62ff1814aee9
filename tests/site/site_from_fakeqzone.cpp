// site-from-fakeqzone FOLDER ITEMS: the whole way from the service double to the offline
// site, as a harvest and an export take it: the feed of a generated account is fetched
// page by page from fakeqzone on 127.0.0.1, parsed, and committed into an archive in
// FOLDER, then the owner's post list (each post whole) and guestbook are walked into it;
// the site is then written from that archive, its pictures (the posts' too) and avatars
// fetched from the double once. Prints the text of one of the account's posts in the feed,
// then one of a post that never reached the feed and that post's day, for a search and for
// 那年今日 a year later.
#include <cstdio>
#include <exception>
#include <string>

#include "archive/archive.h"
#include "archive/source_store.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/list_walk.h"
#include "model/page_session.h"
#include "service/curl_http_client.h"
#include "service/feed_request.h"
#include "site/archive_site.h"
#include "sources/service_time.h"

namespace {

using namespace loomhaven;

class PrintedStatus final : public StatusSink {
 protected:
  void report(std::string_view message, std::string_view type) override {
    if (type == status::error)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
};

// The owner's lists are walked through the paced request; here nothing need wait.
class NoWaiting final : public Sleeper {
 public:
  bool sleep_for(std::chrono::milliseconds, const Cancellation& cancel) override {
    return !cancel.cancelled();
  }
};

// The post list with each post whole, and the guestbook, kept as a harvest keeps them.
void walk_owner_lists(ServiceContext& ctx, Archive& archive, std::int64_t run) {
  SourceStore store(archive, run);
  HarvestListener quiet;
  for (const sources::SourceKey key : sources::every_list_source()) {
    if (walk_list(ctx, quiet, store, sources::list_source(key), true) != ListWalkEnd::complete) {
      throw std::runtime_error("an owner's list was not walked whole");
    }
  }
  if (fetch_post_details(ctx, quiet, store) != ListWalkEnd::complete) {
    throw std::runtime_error("a post was not fetched whole");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: site-from-fakeqzone FOLDER ITEMS\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const int items = std::stoi(argv[2]);
    fakeqzone::Options options;
    options.items = items;
    options.posts = items / 2;
    options.guestbook = 30;
    fakeqzone::FakeQzone fake(options);
    fake.start();
    const Endpoints endpoints = Endpoints::all_at(fake.origin());

    CurlHttpClient http;
    PageSession session;
    session.store_user_cookies_once(fake.login_cookies());
    SessionState state;
    PrintedStatus status;
    RealSleeper sleeper;
    Cancellation cancel;
    ServiceContext ctx{http,           session, state,  status, endpoints,
                       system_clock(), sleeper, cancel, false};

    Archive archive(Archive::file_in(folder));
    archive.set_account("123456789", options.nick);
    const DateTime now{2024, 5, 20, 12, 0, 0, 0};
    const std::int64_t run = archive.begin_run(HarvestMode::first, now);
    const std::int64_t walk = archive.start_walk(WalkKind::full, run).id;
    for (int offset = 0; offset < items; offset += 100) {
      const auto answer = get_message_unsafe(ctx, offset, 100);
      if (!answer || answer->status != 200) throw std::runtime_error("feed page not served");
      const std::vector<FeedItem> page =
          parse_feed_items(process_old_html(answer->body), system_clock(), endpoints);
      archive.commit_page(PageToCommit{walk, run, offset, offset + 100, &page});
    }
    archive.finish_walk(walk, run, WalkState::complete);
    NoWaiting no_waiting;
    ServiceContext lists_ctx{http,           session,    state,  status, endpoints,
                             system_clock(), no_waiting, cancel, false};
    walk_owner_lists(lists_ctx, archive, run);
    archive.end_run(run, HarvestOutcome::complete, now);

    site::export_site_from_archive(archive, folder.string(),
                                   ExportServices{&http, endpoints, status});
    for (int i = 0; i < items; ++i) {
      const fakeqzone::FakeQzone::Item item = fake.item(i);
      if (item.has_author && item.content.size() > 12) {
        std::printf("%s\n", item.content.c_str());
        break;
      }
    }
    for (int i = 0; i < fake.posts_total(); ++i) {
      const fakeqzone::FakeQzone::Post post = fake.post(i);
      if (!post.feed_index && post.content.size() > 12 &&
          post.content.find('\n') == std::string::npos) {
        const auto day = sources::service_time(post.created);
        std::printf("%s\n%s\n", post.content.c_str(),
                    day ? day->to_text_seconds().substr(0, 10).c_str() : "");
        break;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "site-from-fakeqzone: %s\n", e.what());
    return 1;
  }
}
