/*
 * Builds the review page of one year as a single HTML string. year_page opens the page, lets the
 * append functions add their sections to the same buffer in reading order, and closes it. The
 * figures and selections come ready-made in the YearReview, while the plan turns its items into
 * links, so both must be built from the same input. People, posts and pictures each show a short
 * sentence when the year has none.
 */
#include "site/year_page.h"

#include <algorithm>

#include "site/site_charts.h"
#include "site/site_html.h"
#include "site/site_memories.h"

namespace loomhaven::site {

namespace {

// Review pages lie in "years/", one folder below the site folder. The "../" links written out in
// this file rely on the same depth and must change with it.
constexpr PageDepth depth{1};

// "比上一年多 12 条", "与上一年持平", or "上一年没有" when there is nothing to compare.
std::string against(std::size_t now, std::size_t before) {
  // Zero before is handled first: 5 against 0 says there was nothing last year, and 0 against 0
  // says nothing at all.
  if (before == 0) return now == 0 ? std::string{} : "上一年没有";
  if (now == before) return "与上一年持平";
  // The larger number is always on the left, since the counts are unsigned and would wrap: 3
  // against 10 takes the second branch and reports 7 fewer.
  return now > before ? "比上一年多 " + grouped(now - before) + " 条"
                      : "比上一年少 " + grouped(before - now) + " 条";
}

void append_head(std::string& out, const memories::YearReview& review,
                 const std::vector<int>& years) {
  const std::string year = std::to_string(review.year);
  out +=
      "<div class=\"page-head\"><p class=\"crumbs\"><a href=\"../index.html\">首页</a> › "
      "年度回顾</p><h1>" +
      year + " 年度回顾<span class=\"count\">" + grouped(review.total()) +
      " 条</span></h1></div>\n<nav class=\"strip\" aria-label=\"各年的回顾\">";
  for (const int other : years) {
    const std::string label = std::to_string(other);
    // The year being shown is plain text. The others are files in the same folder, so their links
    // need no "../".
    if (other == review.year) {
      out += "<span class=\"current\">" + label + "</span>";
    } else {
      out += "<a href=\"" + label + ".html\">" + label + "</a>";
    }
  }
  out += "</nav>\n";
}

void append_totals(std::string& out, const memories::YearReview& review) {
  out += "<section class=\"card\" id=\"totals\"><h2>这一年</h2><ul class=\"stats totals\">";
  // One index serves the counts, the previous year's counts and memory_lists(), so all three must
  // keep the same order of kinds.
  for (std::size_t k = 0; k < memories::kind_count; ++k) {
    out += "<li><b>" + grouped(review.counts[k]) + "</b><span>";
    out += memories::memory_lists()[k]->short_title;
    out += "</span><small>";
    out += against(review.counts[k], review.previous[k]);
    out += "</small></li>";
  }
  // The totals are compared on their own, so a kind that is new this year can stand beside a total
  // that has fallen.
  out += "<li><b>" + grouped(review.total()) + "</b><span>合计</span><small>" +
         against(review.total(), review.previous_total()) + "</small></li></ul></section>\n";
}

void append_people(std::string& out, const memories::YearReview& review, const PeopleByUin& people,
                   LocalFiles& files) {
  out += "<section class=\"card\" id=\"people\"><h2>这一年常出现的人</h2>";
  if (review.people.empty()) {
    out += "<p class=\"empty\">这一年的内容里没有别人。</p></section>\n";
    return;
  }
  out += "<ol class=\"top-people\">";
  for (const memories::PersonCount& p : review.people) {
    const auto known = people.find(p.uin);
    // The name comes from the review and only the avatar from the people map; a uin the map does
    // not hold gets an empty avatar path.
    const SitePerson person{p.uin, p.name, known != people.end() ? known->second->avatar : ""};
    // The link finds its person only if people.html gives the entry the id "p" followed by the
    // uin.
    out += "<li><a href=\"../people.html#p";
    append_text(out, p.uin);
    out += "\">";
    append_avatar(out, person, files, depth);
    out += "<span class=\"name\">";
    append_text(out, p.name);
    out += "</span><span class=\"count\">" + grouped(p.count) + " 条</span></a></li>";
  }
  out += "</ol></section>\n";
}

void append_post(std::string& out, const SitePlan& plan, std::string_view heading,
                 const memories::MemoryItem& item) {
  out += "<article class=\"msg highlight\"><h3>";
  // The heading goes in unescaped, so it must be fixed text; the item's own text is escaped below.
  out += heading;
  out += "</h3><a class=\"time\" href=\"../";
  // item_link counts from the site folder, so "../" has to come before it on a page in "years/".
  append_text(out, item_link(plan, item));
  out += "\">";
  append_text(out, memory_time_text(item));
  out += "</a><p class=\"text\">";
  append_text(out, item.text);
  out += "</p></article>\n";
}

void append_posts(std::string& out, const SitePlan& plan, const memories::YearReview& review) {
  out += "<section class=\"card\" id=\"posts\"><h2>这一年的说说</h2>\n";
  // A null first post stands for a year without dated posts, and post_highlights is then not
  // asked.
  if (review.first_post == nullptr) {
    out += "<p class=\"empty\">这一年没有日期已知的说说。</p></section>\n";
    return;
  }
  for (const memories::PostHighlight& post : memories::post_highlights(review)) {
    append_post(out, plan, post.title, *post.item);
  }
  out += "</section>\n";
}

void append_pictures(std::string& out, const SitePlan& plan, const memories::YearReview& review) {
  out += "<section class=\"card\" id=\"pictures\"><h2>这一年的图片<span class=\"count\">" +
         grouped(review.pictures.size()) + " 张</span></h2>";
  if (review.pictures.empty()) {
    out += "<p class=\"empty\">这一年没有保存到本地的图片。</p></section>\n";
    return;
  }
  out += "<div class=\"picture-strip\">";
  // The strip stops at year_strip_pictures while the heading counts every picture; the note after
  // the strip appears only when some were left out.
  const std::size_t shown = std::min(review.pictures.size(), year_strip_pictures);
  for (std::size_t i = 0; i < shown; ++i) {
    const memories::MemoryItem& item = *review.pictures[i];
    out += "<a href=\"../";
    append_text(out, item_link(plan, item));
    out += "\"><img src=\"";
    // Pictures live in the account's folder, outside the site: "images/ab12.jpg" becomes
    // "../../images/ab12.jpg" here.
    append_text(out, depth.to_account() + std::string{item.picture});
    out += "\" alt=\"";
    append_text(out, memory_time_text(item));
    out += "\" loading=\"lazy\" decoding=\"async\"></a>";
  }
  out += "</div>";
  if (shown < review.pictures.size()) {
    out += "<p class=\"note\">这里显示前 " + grouped(shown) + " 张。</p>";
  }
  out += "</section>\n";
}

}  // namespace

std::string year_page(const SiteInput& input, const SitePlan& plan,
                      const memories::YearReview& review, const std::vector<int>& years,
                      const PeopleByUin& people, LocalFiles& files) {
  std::string out;
  // Only a starting size that saves early reallocations; a longer page simply grows.
  out.reserve(32 * 1024);
  open_page(out, std::to_string(review.year) + " 年度回顾", input.account, depth);
  append_head(out, review, years);
  append_totals(out, review);
  out += "<section class=\"card\" id=\"months\"><h2>每个月</h2>\n";
  append_month_bars(out, review);
  out += "</section>\n<section class=\"card\" id=\"week\"><h2>一周里的钟点</h2>\n";
  append_week_grid(out, review);
  // Items without a known hour have no cell in the grid, so their number is given below it;
  // otherwise the grid would seem to disagree with the year's total.
  if (review.without_hour > 0) {
    out += "<p class=\"note\">另有 " + grouped(review.without_hour) +
           " 条只知道日期、不知道钟点，没有画在这里。</p>\n";
  }
  out += "</section>\n";
  append_people(out, review, people, files);
  append_posts(out, plan, review);
  append_pictures(out, plan, review);
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
