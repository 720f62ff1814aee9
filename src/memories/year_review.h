// 年度回顾: one year of an account's items in figures, from the items known to the day
// (see memory_items.h): the year's posts, guestbook messages and forwards against the year
// before, each month's, a grid of weekday by hour of the items whose hour is known (the
// others counted apart), the five people other than the owner whose items the year holds
// most, the owner's first, last and longest post, and the year's pictures on disk.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memories/memory_items.h"

namespace loomhaven::memories {

inline constexpr std::size_t top_people_count = 5;

struct PersonCount {
  std::string uin;
  std::string name;  // as their newest item of the year gives it
  std::size_t count = 0;
  bool operator==(const PersonCount&) const = default;
};

using KindCounts = std::array<std::size_t, kind_count>;

struct YearReview {
  int year = 0;
  KindCounts counts{};
  KindCounts previous{};                // the year before; all zero when it holds nothing
  std::array<KindCounts, 12> months{};  // January first
  // [weekday][hour], Monday first.
  std::array<std::array<std::size_t, 24>, 7> week_hours{};
  std::size_t without_hour = 0;
  // Most items first; equal counts by account number.
  std::vector<PersonCount> people;
  // The owner's posts (说说): the earliest, the latest, and the longest text (in
  // characters; the earliest of equals). Absent in a year without a post.
  const MemoryItem* first_post = nullptr;
  const MemoryItem* last_post = nullptr;
  const MemoryItem* longest_post = nullptr;
  // Items whose picture the account's folder holds, oldest first.
  std::vector<const MemoryItem*> pictures;

  std::size_t total() const;
  std::size_t previous_total() const;
};

// The years that have a review: each with at least one item known to the day, oldest
// first.
std::vector<int> review_years(const MemoryItems& items);

// Why no review can be made at all, in words for the user; nothing when one can.
std::optional<std::string> no_review_reason(const MemoryItems& items);

// Whether the account's folder holds an item's picture.
using PictureHeld = std::function<bool(const MemoryItem&)>;

// Nothing for a year without any item known to the day. People are counted by the
// authors of the year's items, the owner (`owner_uin`) and items without an author left
// out. The result points into `items`.
std::optional<YearReview> year_review(const MemoryItems& items, int year,
                                      std::string_view owner_uin, const PictureHeld& held);

// The owner's posts a review shows, each once under what it is: "第一条", "最后一条",
// "最长的一条" (joined with " · " where one post is two of them), or "这一年唯一的一条说说".
struct PostHighlight {
  const MemoryItem* item = nullptr;
  std::string title;
};
std::vector<PostHighlight> post_highlights(const YearReview& review);

// Monday 0 … Sunday 6.
int weekday_of(const DateTime& day);

}  // namespace loomhaven::memories
