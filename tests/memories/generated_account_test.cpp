// The memories of a generated archive against a plain count over the generator's own items:
// which list each item's text puts it in, when it was published, whether its printed time
// names the hour, who wrote it and whether its picture is on disk. The count never goes
// through the archive, post-processing or the memories' code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "archive/archive.h"
#include "archive/local_pictures.h"
#include "archive_filler/generated_archive.h"
#include "export/html_export.h"
#include "fakeqzone/feed_generator.h"
#include "files/picture_name.h"
#include "harvest/post_processing.h"
#include "memories/on_this_day.h"
#include "memories/year_review.h"
#include "model/utf8.h"
#include "support/recording_sinks.h"
#include "support/temp_files.h"

namespace loomhaven::memories {
namespace {

using loomhaven::testing::RecordingStatus;
using loomhaven::testing::TempDir;

// From May 2024 back to the end of 2021: three New Years, two common Februaries and a leap
// one, eight items a day.
constexpr int item_count = 7000;
const std::string owner = "123456789";
const std::string nick = "小明";

// What the plain count keeps of one generated item. kind doubles as the index into the count
// arrays: 0 for 说说, 1 for 留言, 2 for 转发, so it must be checked for -1 before it is cast to an
// index.
struct Known {
  int index = 0;
  int kind = -1;  // -1: another list
  DateTime time;
  bool hour = false;
  std::string author;  // empty: the owner's or nobody's
  std::size_t length = 0;
  bool picture_on_disk = false;
};

// Counts code points, not bytes: next moves pos past one whole character, so "小明" gives 2 although
// it holds 6 bytes.
std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) utf8::next(text, pos);
  return n;
}

int weekday(const DateTime& t) {
  const std::chrono::weekday day{std::chrono::sys_days{
      std::chrono::year{t.year} / std::chrono::month{static_cast<unsigned>(t.month)} /
      std::chrono::day{static_cast<unsigned>(t.day)}}};
  // c_encoding counts from Sunday as 0, while the week here starts on Monday: Sunday becomes (0 +
  // 6) % 7 = 6, and Wednesday (3 + 6) % 7 = 2.
  return static_cast<int>((day.c_encoding() + 6) % 7);
}

// The item's number, which every text of the generated feed ends with: "（123）".
int index_of(std::string_view text) {
  const auto open = text.rfind("（");
  // The full-width bracket takes 3 bytes in UTF-8, and stoi stops by itself at the closing one.
  return std::stoi(std::string{text.substr(open + 3)});
}

// The lists show, and the harvest saves, the small size of the picture the feed links.
std::string small(std::string address) {
  // Both replacements have the length of what they replace, and an address with neither part comes
  // back unchanged.
  for (const auto& [middle, small_size] : {std::pair{"/m&ek=1", "/s&ek=1"}, {"!/m/", "!/s/"}}) {
    if (const auto at = address.find(middle); at != std::string::npos) {
      address.replace(at, std::string_view{middle}.size(), small_size);
    }
  }
  return address;
}

class GeneratedAccount : public ::testing::Test {
 protected:
  // Runs once for the suite, since writing and loading thousands of items is slow to repeat; the
  // tests only read what it leaves in the static members.
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    archive_filler::GeneratedAccount account;
    account.items = item_count;
    account.uin = owner;
    account.nickname = nick;
    account.save_pictures = true;
    account.day_only_times = true;
    const auto file = archive_filler::write_generated_archive(folder_->path(), account);
    const std::filesystem::path account_folder = file.parent_path();

    // Item i here is item i of the archive only because the seed, names, origin and the day-only
    // setting are the same as those the archive was written with.
    fakeqzone::FeedGenerator generator(account.seed, owner, nick, account.origin);
    generator.set_day_only_times(true);
    known_ = new std::vector<Known>;
    for (int i = 0; i < item_count; ++i) {
      const auto item = generator.item(i);
      Known k;
      k.index = i;
      // The first match decides, so the order matters: a text with both the owner's name and 留言
      // counts as 留言, not as the owner's post.
      if (item.content.find("留言") != std::string::npos) {
        k.kind = 1;
      } else if (item.content.find("转发") != std::string::npos) {
        k.kind = 2;
      } else if (item.content.find(nick) != std::string::npos) {
        k.kind = 0;
      }
      k.time = DateTime{1970, 1, 1}.plus_seconds(generator.published_minute(i) * 60);
      k.hour = item.time_text.find(':') != std::string::npos;
      // A date alone is read as the start of its day. The seconds are zero already, as the time
      // was built from whole minutes.
      if (!k.hour) k.time.hour = k.time.minute = 0;
      if (k.kind != 0 && item.has_author && item.author_uin != owner) k.author = item.author_uin;
      // Post-processing takes the owner's name out of a post's text, so the length is counted
      // without it. The offset is in bytes: 6 for "小明" and 4 for what follows it.
      k.length = characters(k.kind == 0 ? item.content.substr(nick.size() + 4) : item.content);
      if (!item.picture_url.empty()) {
        const auto picture = account_folder / "images" / picture_file_name(small(item.picture_url));
        // A third of the pictures never made it to disk.
        if (i % 3 == 0) std::filesystem::remove(picture);
        // Looked up only after the removal above, so it records what the memories will find on
        // disk, not what the feed linked.
        k.picture_on_disk = std::filesystem::exists(picture);
      }
      known_->push_back(k);
    }

    Archive archive(file);
    SessionState state;
    state.set_login_user(std::make_shared<User>(owner, nick));
    archive.load_into(state, Endpoints::from_build());
    RecordingStatus status;
    clean_content(state, status);
    // The snapshot is taken after clean_content and kept on the heap, because state and archive
    // end with this function.
    lists_ = new StateSnapshot(state.snapshot());
    items_ = new MemoryItems(memory_items(*lists_));
    folder_path_ = new std::filesystem::path(account_folder);
  }

  static void TearDownTestSuite() {
    // Released before the lists it was made from; the folder itself goes last.
    delete items_;
    delete lists_;
    delete known_;
    delete folder_path_;
    delete folder_;
  }

  // The lambda captures nothing and looks at the disk at each call, through the static folder
  // path, so it works only between set-up and tear-down.
  static PictureHeld held() {
    return [](const MemoryItem& item) {
      return local_picture(*folder_path_, item.picture).has_value();
    };
  }

  static inline TempDir* folder_ = nullptr;
  static inline std::filesystem::path* folder_path_ = nullptr;
  static inline std::vector<Known>* known_ = nullptr;
  static inline StateSnapshot* lists_ = nullptr;
  static inline MemoryItems* items_ = nullptr;
};

// Year → item numbers, newest year first, as on_this_day should show them.
using YearsShown = std::vector<std::pair<int, std::set<int>>>;

// The expected offset and years for one day, found by trying the day itself and then its
// neighbours up to a week away.
std::pair<int, YearsShown> expected_on(const std::vector<Known>& known, const DateTime& today) {
  for (int step = 0; step <= 14; ++step) {
    // Steps 0, 1, 2, 3, 4 give offsets 0, +1, -1, +2, -2, and 13 and 14 give +7 and -7: the nearer
    // day wins, and of two equally near the later one.
    const int offset = step % 2 == 1 ? (step + 1) / 2 : -(step / 2);
    const DateTime day = today.with_date_from_days(today.days_since_epoch() + offset);
    // A common year has no 29 February, so its 28th also takes in the 29ths of earlier leap years.
    const bool common_year = !is_valid_date(day.year, 2, 29);
    std::map<int, std::set<int>, std::greater<>> years;
    for (const Known& k : known) {
      // "Earlier" is measured from the shifted day, not from today: 2024-12-30 moved by +2 is
      // 2025-01-01, for which items of 2024 would count.
      if (k.kind < 0 || k.time.year >= day.year || k.time.month != day.month) continue;
      if (k.time.day == day.day ||
          (common_year && day.month == 2 && day.day == 28 && k.time.day == 29)) {
        years[k.time.year].insert(k.index);
      }
    }
    if (!years.empty()) return {offset, YearsShown(years.begin(), years.end())};
  }
  // Nothing within a week either way: offset 0 and no years.
  return {0, {}};
}

TEST_F(GeneratedAccount, OnThisDayAgreesWithAPlainCount) {
  std::vector<DateTime> todays = {{2024, 2, 29},  {2025, 2, 28}, {2024, 2, 28}, {2023, 3, 1},
                                  {2024, 12, 30}, {2025, 1, 1},  {2023, 1, 2},  {2024, 5, 20},
                                  {2021, 12, 31}, {2030, 6, 1}};
  // Every day around the leap day and New Year of the next year.
  for (long long d = DateTime{2024, 12, 20}.days_since_epoch();
       d <= DateTime{2025, 3, 10}.days_since_epoch(); ++d) {
    todays.push_back(DateTime{}.with_date_from_days(d));
  }
  // Proves that a 29 February item really was shown on a 28th; without it the rule could go
  // untested if the feed held no such item.
  bool saw_joined_29th = false;
  for (const DateTime& today : todays) {
    SCOPED_TRACE(today.to_text());
    const auto [offset, years] = expected_on(*known_, today);
    const OnThisDay shown = on_this_day(*items_, today);
    EXPECT_EQ(shown.offset_days, offset);
    YearsShown got;
    for (const MemoryYear& year : shown.years) {
      // A set compares which items a year shows, not their order; the order of the years is
      // compared, as they stand in a vector.
      std::set<int> indexes;
      for (const MemoryItem* item : year.items) {
        indexes.insert(index_of(item->text));
        saw_joined_29th |= today.month == 2 && today.day == 28 && item->time.day == 29;
      }
      got.emplace_back(year.year, indexes);
    }
    EXPECT_EQ(got, years);
  }
  EXPECT_TRUE(saw_joined_29th);
}

TEST_F(GeneratedAccount, EveryYearReviewAgreesWithAPlainCount) {
  std::set<int> dated_years;
  for (const Known& k : *known_) {
    if (k.kind >= 0) dated_years.insert(k.time.year);
  }
  EXPECT_EQ(review_years(*items_), std::vector<int>(dated_years.begin(), dated_years.end()));
  ASSERT_GE(dated_years.size(), 3u);

  for (const int year : dated_years) {
    SCOPED_TRACE(year);
    YearReview expected;
    std::map<std::string, std::size_t> people;
    const Known* first = nullptr;
    const Known* last = nullptr;
    const Known* longest = nullptr;
    std::vector<const Known*> pictures;
    for (const Known& k : *known_) {  // newest first
      if (k.kind < 0) continue;
      const auto kind = static_cast<std::size_t>(k.kind);
      // Counted before the next line skips other years: in the review of 2023, an item of 2022
      // adds to previous and to nothing else.
      if (k.time.year == year - 1) ++expected.previous[kind];
      if (k.time.year != year) continue;
      ++expected.counts[kind];
      ++expected.months[static_cast<std::size_t>(k.time.month - 1)][kind];
      // A date alone has hour 0 in its time, so without this test it would be counted as posted at
      // midnight.
      if (k.hour) {
        ++expected.week_hours[static_cast<std::size_t>(weekday(k.time))]
                             [static_cast<std::size_t>(k.time.hour)];
      } else {
        ++expected.without_hour;
      }
      if (!k.author.empty()) ++people[k.author];
      // Inserting at the front turns the newest-first walk into oldest first, which the stable
      // sort below keeps for equal times.
      if (k.picture_on_disk) pictures.insert(pictures.begin(), &k);
      if (k.kind != 0) continue;
      // Dates alone stand at midnight, so times can tie or run out of order and the ends of the
      // walk are not enough. On a tie, > keeps the item met first, the newer one, while <= below
      // moves on to the older one.
      if (last == nullptr || k.time > last->time) last = &k;
      if (first == nullptr || k.time <= first->time) first = &k;
      // Of equally long posts the earliest wins, and at equal times the one met later in the walk.
      if (longest == nullptr || k.length > longest->length ||
          (k.length == longest->length && k.time <= longest->time)) {
        longest = &k;
      }
    }
    std::vector<std::pair<std::string, std::size_t>> ranked(people.begin(), people.end());
    // The map yields people in the text order of their uin, and the stable sort keeps that order
    // among equal counts: 2 for "100", 3 for "200" and 2 for "300" rank as 200, 100, 300.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The minimum keeps resize from padding a shorter ranking with empty entries.
    ranked.resize(std::min<std::size_t>(ranked.size(), 5));

    const auto review = year_review(*items_, year, owner, held());
    ASSERT_TRUE(review);
    EXPECT_EQ(review->counts, expected.counts);
    EXPECT_EQ(review->previous, expected.previous);
    EXPECT_EQ(review->months, expected.months);
    EXPECT_EQ(review->week_hours, expected.week_hours);
    EXPECT_EQ(review->without_hour, expected.without_hour);
    std::vector<std::pair<std::string, std::size_t>> got_people;
    for (const PersonCount& p : review->people) got_people.emplace_back(p.uin, p.count);
    EXPECT_EQ(got_people, ranked);
    // Must stop the test on a mismatch, since the pointers are followed next. One check covers all
    // three posts: the first post counted sets first, last and longest together.
    ASSERT_EQ(review->first_post != nullptr, first != nullptr);
    if (first != nullptr) {
      EXPECT_EQ(index_of(review->first_post->text), first->index);
      EXPECT_EQ(index_of(review->last_post->text), last->index);
      EXPECT_EQ(index_of(review->longest_post->text), longest->index);
    }
    std::vector<int> got_pictures;
    for (const MemoryItem* item : review->pictures) got_pictures.push_back(index_of(item->text));
    // Oldest first; a date alone stands at the start of its day.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Known* a, const Known* b) { return a->time < b->time; });
    std::vector<int> expected_pictures;
    for (const Known* k : pictures) expected_pictures.push_back(k->index);
    EXPECT_EQ(got_pictures, expected_pictures);
  }
}

// Guards the other tests: with no dates alone or no saved pictures, their comparisons would agree
// without testing those cases.
TEST_F(GeneratedAccount, TheFeedHoldsWhatTheCountsNeed) {
  // Items printed to the day alone, and pictures both on disk and not.
  std::size_t day_only = 0;
  std::size_t on_disk = 0;
  for (const Known& k : *known_) {
    day_only += k.kind >= 0 && !k.hour ? 1 : 0;
    on_disk += k.picture_on_disk ? 1 : 0;
  }
  EXPECT_GT(day_only, 50u);
  EXPECT_GT(on_disk, 100u);
  // Each item of the three lists is either dated or counted as undated under its kind, so none is
  // dropped or taken twice unnoticed.
  EXPECT_EQ(items_->dated.size() + items_->undated[0] + items_->undated[1] + items_->undated[2],
            lists_->user_says.size() + lists_->leaves.size() + lists_->forward.size());
}

}  // namespace
}  // namespace loomhaven::memories
