/*
 * Fills an archive by taking generated feed pages through the feed parser and committing them as
 * one full walk of one run. The account's seed, time and origin drive the content, and its flags
 * add pictures, the owner's lists or an unfinished outcome. The run is begun before the walk, and
 * ended last, after the pages and lists that are stored under it.
 */
#include "archive_filler/generated_archive.h"

#include <fstream>
#include <functional>
#include <vector>

#include "archive/archive.h"
#include "archive_filler/generated_owner_lists.h"
#include "export/html_export.h"
#include "fakeqzone/feed_generator.h"
#include "fakeqzone/pictures.h"
#include "files/picture_name.h"
#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"

namespace archive_filler {

namespace {

using namespace loomhaven;

// An account of 250 items is committed as 0 to 100, 100 to 200 and 200 to 250.
constexpr int page_size = 100;

// Gives the parser the account's time instead of the real one, so what it reads from the clock
// does not depend on the day the tool runs.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(const DateTime& now) : now_(now) {}
  DateTime now_local() const override { return now_; }
  double unix_seconds() const override { return 0; }

 private:
  DateTime now_;
};

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  // Binary mode matters for PNG bytes: text mode on Windows would change their line feeds.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void save_pictures(const std::filesystem::path& folder, const std::vector<FeedItem>& items,
                   std::uint32_t seed) {
  std::filesystem::create_directories(folder / "images");
  for (const FeedItem& item : items) {
    const auto& address = item.message->images;
    if (!address || !is_remote_picture(*address)) continue;
    // Mixing the address with the seed gives different addresses different picture keys, apart
    // from hash collisions.
    const auto key = static_cast<std::uint32_t>(std::hash<std::string>{}(*address)) ^ seed;
    // Named from the address by the same function that the rest of the program uses for saved
    // pictures.
    write_file(folder / "images" / picture_file_name(*address), fakeqzone::keyed_png(key, 96));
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
    // The page holds a pointer to the items, so they must outlive this call.
    archive.commit_page(PageToCommit{walk, run, offset, offset + count, &items});
    if (account.save_pictures) save_pictures(folder, items, account.seed);
  }
  // With another outcome the walk is left unfinished, though its pages are committed. An account
  // with 0 items skips the loop and still finishes its walk when complete.
  if (account.outcome == HarvestOutcome::complete)
    archive.finish_walk(walk, run, WalkState::complete);
  if (account.owner_lists) write_generated_owner_lists(archive, run, account);
  // The run lasts three minutes by the account's clock: 09:30:00 to 09:33:00 with the default
  // time.
  archive.end_run(run, account.outcome, account.now.plus_seconds(180));
  return archive.path();
}

}  // namespace archive_filler
