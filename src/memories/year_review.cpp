/*
 * Condenses the dated items of one year into a YearReview. year_review() first picks the year's
 * items and counts the year before, then goes over them newest first for the figures and the first
 * and last post, and oldest first for the pictures and the longest post. The review keeps pointers
 * to the items, whereas people's numbers and names are copied into strings. post_highlights()
 * later titles the posts by comparing those pointers.
 */
#include "memories/year_review.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "model/utf8.h"

namespace loomhaven::memories {

namespace {

constexpr std::size_t post_kind = 0;

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) utf8::next(text, pos);
  return count;
}

std::vector<PersonCount> top_people(const std::vector<const MemoryItem*>& year_items,
                                    std::string_view owner_uin) {
  std::map<std::string_view, PersonCount> people;
  for (const MemoryItem* item : year_items) {  // newest first: the newest name is met first
    if (item->author_uin.empty() || item->author_uin == owner_uin) continue;
    PersonCount& person = people[item->author_uin];
    // A count of 0 marks an author just inserted by operator[]; the name is taken only then, so
    // older names of the same person do not replace it.
    if (person.count == 0) {
      person.uin = std::string{item->author_uin};
      person.name = std::string{item->author_name};
    }
    ++person.count;
  }
  std::vector<PersonCount> ranked;
  ranked.reserve(people.size());
  for (auto& [uin, person] : people) ranked.push_back(std::move(person));  // by number
  // The map hands people over in text order of their numbers, where "10" precedes "9", and the
  // stable sort keeps that order among equal counts.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const PersonCount& a, const PersonCount& b) { return a.count > b.count; });
  if (ranked.size() > top_people_count) ranked.resize(top_people_count);
  return ranked;
}

}  // namespace

std::size_t YearReview::total() const { return std::accumulate(counts.begin(), counts.end(), 0UL); }

std::size_t YearReview::previous_total() const {
  return std::accumulate(previous.begin(), previous.end(), 0UL);
}

int weekday_of(const DateTime& day) {
  // 1970-01-01 was a Thursday (3, counting from Monday).
  const long long days = day.days_since_epoch() + 3;
  // The second step lifts negative remainders for days before 1970: 1969-12-28 is day −4, so −4 +
  // 3 = −1, which becomes 6, a Sunday.
  return static_cast<int>(((days % 7) + 7) % 7);
}

std::vector<PostHighlight> post_highlights(const YearReview& review) {
  if (review.first_post == nullptr) return {};
  if (review.first_post == review.last_post) return {{review.first_post, "这一年唯一的一条说说"}};
  const auto title = [&review](const MemoryItem* item, std::string name) {
    return item == review.longest_post ? name + " · 最长的一条" : name;
  };
  std::vector<PostHighlight> shown = {{review.first_post, title(review.first_post, "第一条")},
                                      {review.last_post, title(review.last_post, "最后一条")}};
  // A longest post that is also the first or last already carries the joined title, so it gets an
  // entry of its own only when it is neither.
  if (review.longest_post != review.first_post && review.longest_post != review.last_post) {
    shown.push_back({review.longest_post, "最长的一条"});
  }
  return shown;
}

std::vector<int> review_years(const MemoryItems& items) {
  std::set<int> years;
  for (const MemoryItem& item : items.dated) years.insert(item.time.year);
  return {years.begin(), years.end()};
}

std::optional<std::string> no_review_reason(const MemoryItems& items) {
  if (!items.dated.empty()) return std::nullopt;
  const std::size_t undated =
      std::accumulate(items.undated.begin(), items.undated.end(), std::size_t{0});
  if (undated == 0) return "备份里还没有说说、留言或转发，无法生成年度回顾";
  return "没有日期已知的消息，无法生成年度回顾";
}

std::optional<YearReview> year_review(const MemoryItems& items, int year,
                                      std::string_view owner_uin, const PictureHeld& held) {
  YearReview review;
  review.year = year;
  std::vector<const MemoryItem*> year_items;  // newest first
  for (const MemoryItem& item : items.dated) {
    if (item.time.year == year - 1) ++review.previous[item.kind];
    if (item.time.year == year) year_items.push_back(&item);
  }
  // The year before does not count here: its items alone give no review.
  if (year_items.empty()) return std::nullopt;

  for (const MemoryItem* item : year_items) {
    ++review.counts[item->kind];
    ++review.months[static_cast<std::size_t>(item->time.month - 1)][item->kind];
    if (item->hour_known) {
      ++review.week_hours[static_cast<std::size_t>(weekday_of(item->time))]
                         [static_cast<std::size_t>(item->time.hour)];
    } else {
      ++review.without_hour;
    }
    if (item->kind == post_kind) {
      // Items come newest first, so the first post met is the latest of the year, while first_post
      // is overwritten until the oldest one remains.
      if (review.last_post == nullptr) review.last_post = item;
      review.first_post = item;
    }
  }
  std::size_t longest = 0;
  for (auto it = year_items.rbegin(); it != year_items.rend(); ++it) {  // oldest first
    const MemoryItem* item = *it;
    // An empty `held` leaves the pictures empty; calling it would throw std::bad_function_call.
    if (!item->picture.empty() && held && held(*item)) review.pictures.push_back(item);
    if (item->kind != post_kind) continue;
    const std::size_t length = characters(item->text);
    // Only a strictly longer text replaces the choice, so the earliest of equals stays. The null
    // test lets a post with empty text be chosen, so longest_post is set whenever first_post is,
    // as post_highlights() needs.
    if (review.longest_post == nullptr || length > longest) {
      review.longest_post = item;
      longest = length;
    }
  }
  review.people = top_people(year_items, owner_uin);
  return review;
}

}  // namespace loomhaven::memories
