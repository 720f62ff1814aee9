// site-from-fakeqzone FOLDER ITEMS: the whole way from the service double to the offline
// site, as a harvest and an export take it: the feed of a generated account is fetched
// page by page from fakeqzone on 127.0.0.1, parsed, and committed into an archive in
// FOLDER; the site is then written from that archive, its pictures and avatars fetched
// from the double once. Prints the text of one of the account's posts, for a search.
#include <cstdio>
#include <exception>
#include <string>

#include "archive/archive.h"
#include "fakeqzone/fake_qzone.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "model/page_session.h"
#include "service/curl_http_client.h"
#include "service/feed_request.h"
#include "site/archive_site.h"

namespace {

using namespace loomhaven;

class PrintedStatus final : public StatusSink {
 protected:
  void report(std::string_view message, std::string_view type) override {
    if (type == status::error)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
};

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
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "site-from-fakeqzone: %s\n", e.what());
    return 1;
  }
}
