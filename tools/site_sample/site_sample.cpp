/*
 * Builds the sample in one pass over the messages: each takes the running time, steps it back, and
 * draws its list, author, text and comment from its index and a salt, so the same options give the
 * same account in each run. The pass also counts messages per author, which becomes the ranking
 * once the loop is done. Pictures and avatars go to disk on the way, while the input holds just
 * their paths relative to the account folder. The account and the friends are made first, since
 * messages, ranking and the owner's lists all refer to them.
 */
#include "site_sample/site_sample.h"

#include <algorithm>
#include <array>
#include <string>

#include "fakeqzone/pictures.h"
#include "site_sample/sample_draws.h"

namespace site_sample {

namespace {

using loomhaven::DateTime;
using loomhaven::site::RankedPerson;
using loomhaven::site::SiteInput;
using loomhaven::site::SiteMessage;
using loomhaven::site::SitePerson;

constexpr std::array<std::string_view, 16> words{
    "今天",     "天气很好",   "和朋友",        "去了海边",   "看了一场电影", "读完一本书",
    "下雨了",   "晚饭吃了面", "想念大家",      "加班到很晚", "周末去爬山",   "猫咪睡着了",
    "新年快乐", "考试结束",   "the quick fox", "生日快乐"};

// The quotes and the ampersand have a meaning in HTML, so these names try the escaping too.
// ranking_counts in make_sample has room for the account and seven friends.
constexpr std::array<std::string_view, 6> friend_names{"小明",          "Bob",         "李华",
                                                       "阿珍 \"珍珍\"", "Tom & Jerry", "王五"};

std::string text_for(std::size_t i) {
  std::string text;
  const std::size_t parts = 2 + mix(i, 1) % 5;
  for (std::size_t p = 0; p < parts; ++p) {
    if (p > 0) text += mix(i, 7 + static_cast<std::uint32_t>(p)) % 3 == 0 ? "，" : " ";
    text += words[mix(i, 11 + static_cast<std::uint32_t>(p)) % words.size()];
  }
  text += " #" + std::to_string(i);  // texts are unique, as after post-processing
  return text;
}

}  // namespace

SiteInput make_sample(const std::filesystem::path& account_folder, const SampleOptions& options) {
  SiteInput input;
  input.account = SitePerson{"12345", "Ann", "avatars/12345.jpg"};
  write_bytes(account_folder / input.account.avatar, fakeqzone::keyed_png(12345, 100));
  std::vector<SitePerson> friends;
  for (std::size_t f = 0; f < friend_names.size(); ++f) {
    const std::string uin = std::to_string(20000 + f);
    // The last friend has no avatar on disk: the page shows an initial instead.
    const bool has_avatar = f + 1 < friend_names.size();
    SitePerson person{uin, std::string{friend_names[f]}, "avatars/" + uin + ".jpg"};
    if (has_avatar) {
      write_bytes(account_folder / person.avatar,
                  fakeqzone::keyed_png(static_cast<std::uint32_t>(20000 + f), 100));
    }
    friends.push_back(person);
  }
  input.people.push_back(input.account);
  input.people.insert(input.people.end(), friends.begin(), friends.end());

  // Newest first, going back from the end of 2024 over about twelve years whatever the
  // number of messages, at uneven steps.
  DateTime time{2024, 12, 31, 21, 30, 0, 0};
  // 1200 messages give a mean step of 315360 seconds (3.65 days), and steps from 157680 to 469886
  // seconds.
  const long long mean_step =
      12LL * 365 * 86400 / static_cast<long long>(std::max<std::size_t>(options.messages, 1));
  // Place 0 is the account's and place 1 + f that of friend f.
  std::array<int, 8> ranking_counts{};
  for (std::size_t i = 0; i < options.messages; ++i) {
    SiteMessage m;
    m.time = time;
    // Most times to the minute, some to the day alone, a few only roughly (the feed's
    // "3天前").
    m.time_grain = loomhaven::TimeGrain::hour;
    // The day is tested first: a draw divisible by both 9 and 13 counts as a day. Just the
    // message's copy goes to midnight, so the running time keeps its hour.
    if (mix(i, 19) % 9 == 0) {
      m.time = DateTime{time.year, time.month, time.day, 0, 0, 0, 0};
      m.time_grain = loomhaven::TimeGrain::day;
    } else if (mix(i, 19) % 13 == 0) {
      m.time_grain = loomhaven::TimeGrain::rough;
    }
    time = time.plus_seconds(-(mean_step / 2 + mean_step * (mix(i, 3) % 100) / 100));
    const std::uint32_t kind = mix(i, 5) % 10;
    // Kinds 0 to 5 go to User, 6 and 7 to Leave, 8 to Forward and 9 to Other. The names must be
    // ones find_result_list knows, since its result is dereferenced below.
    const char* list = kind < 6 ? "User" : kind < 8 ? "Leave" : kind < 9 ? "Forward" : "Other";
    if (list == std::string_view{"User"}) {
      m.author_uin = input.account.uin;
      m.author_name = input.account.username;
      ++ranking_counts[0];
    } else {
      const std::size_t f = mix(i, 9) % friends.size();
      m.author_uin = friends[f].uin;
      m.author_name = friends[f].username;
      ++ranking_counts[1 + f];
    }
    m.content = text_for(i);
    if (list == std::string_view{"Leave"}) m.content = m.author_name + " 给 留言： " + m.content;
    if (options.picture_every > 0 && i % options.picture_every == 0) {
      m.picture = "images/sample" + std::to_string(i) + ".jpg";
      if (i != options.picture_every) {  // one picture stays missing
        write_bytes(account_folder / m.picture,
                    fakeqzone::keyed_png(static_cast<std::uint32_t>(i), options.picture_size));
      }
    }
    if (mix(i, 13) % 5 == 0) {
      m.comment_time = m.time->plus_seconds(600);
      m.comment = "评论：" + std::string{words[mix(i, 17) % words.size()]};
    }
    // These replace the finished text, so they come after the "Leave" prefix is added; they take
    // at least 4 and 6 messages to appear.
    if (i == 3) m.content = "今天开始写" + std::string{known_phrase} + "，第一篇";
    if (i == 5) m.content = std::string{markup_text};
    input.messages_of(*loomhaven::find_result_list(list)).push_back(std::move(m));
  }
  // One message without a time, as the feed sometimes gives.
  SiteMessage undated;
  // Comes on top of options.messages and is not in the ranking's counts.
  undated.author_uin = friends[0].uin;
  undated.author_name = friends[0].username;
  undated.content = "一条没有时间的内容";
  input.messages_of(*loomhaven::find_result_list("Other")).push_back(undated);

  input.ranking.push_back(RankedPerson{input.account, ranking_counts[0]});
  for (std::size_t f = 0; f < friends.size(); ++f) {
    input.ranking.push_back(RankedPerson{friends[f], ranking_counts[1 + f]});
  }
  // Stable, so that equal counts keep the account first and the friends in their order.
  std::stable_sort(input.ranking.begin(), input.ranking.end(),
                   [](const RankedPerson& a, const RankedPerson& b) { return a.count > b.count; });
  input.owner = make_owner_lists(account_folder, options, input.account, friends);
  return input;
}

}  // namespace site_sample
