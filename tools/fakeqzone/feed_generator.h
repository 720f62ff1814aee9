// The generated account's feed: item i (the i-th newest) is made from (seed, i) alone,
// so any page of a large account costs only its own items, and tests can ask for the
// expected values of any item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fakeqzone/fake_qzone.h"

namespace fakeqzone {

// A post of the owner's as the feed shows it, for the post list to hold the same post: its
// text as a reader gets it (the feed prints it after "nick ："), or for a forward, whose
// post was passed on and that post's text (the feed prints "转发 NAME 的说说：TEXT").
struct FeedOwnPost {
  std::string text;
  bool forward = false;
  std::string forwarded_uin, forwarded_name;
  bool has_picture = false;
};

class FeedGenerator {
 public:
  // `owner_uin` is the plain account number; `origin` prefixes every address in the HTML.
  FeedGenerator(std::uint32_t seed, std::string owner_uin, std::string nick, std::string origin);

  FakeQzone::Item item(int index) const;
  // Item `index` as a post of the owner's; nothing when the item is not one (another's
  // post, a guestbook message, a notice).
  std::optional<FeedOwnPost> own_post(int index) const;
  // The item's markup as a browser would see it, before the feed's script escaping.
  std::string item_html(int index) const;
  // A whole feed answer for items [offset, min(offset + count, total)).
  std::string page(int offset, int count, int total) const;
  // A feed answer holding the given items, in that order; `end_offset` is where the next
  // page would start and `more` whether there is one.
  std::string page_of(const std::vector<int>& indices, int end_offset, bool more) const;

  // Minutes since 1970-01-01 00:00 at which item `index` was published. Negative indices
  // are items newer than item 0.
  long long published_minute(int index) const;
  // Recent items printed as the service prints them when it is read at this minute:
  // "刚刚", "N分钟前", "今天 HH:MM", "昨天 HH:MM". Nothing: every time printed in full.
  void set_read_at(std::optional<long long> minute) { read_at_ = minute; }
  // The traps of a real account (see Options::repeats).
  void set_repeats(bool on) { repeats_ = on; }
  // Some old items printed to the day only, as with repeats, without the other traps.
  void set_day_only_times(bool on) { day_only_times_ = on; }
  // Items marked up with a class string the client does not know (Options::changed_markup).
  void set_changed_markup(bool on) { changed_markup_ = on; }

 private:
  struct Plan;
  Plan plan(int index) const;
  std::string markup(const Plan& p) const;
  // With repeats: the item is the one before it sent again in the same minute.
  bool sent_twice(int index) const;

  std::uint32_t seed_;
  std::string owner_uin_;
  std::string nick_;
  std::string origin_;
  std::optional<long long> read_at_;
  bool repeats_ = false;
  bool day_only_times_ = false;
  bool changed_markup_ = false;
};

// The feed's script-string escaping: markup characters as \xNN, "/" as "\/", the rest
// (Chinese, emoji) as raw UTF-8.
std::string script_escape(const std::string& text);

}  // namespace fakeqzone
