/*
 * Builds the HTML of one month page as a single string. month_page looks up a page of the plan,
 * writes the heading and navigation, and turns each index in page.messages into an article through
 * append_entry. The plan holds positions rather than text: its list and entry indexes point into
 * the SiteInput, so both have to belong together. people_by_uin prepares the author lookup first,
 * and its map holds views and pointers into the same input, which must outlive it.
 */
#include "site/month_page.h"

#include "site/owner_entries.h"
#include "site/site_html.h"

namespace loomhaven::site {

namespace {

// These pages lie one folder below the index, which is why links to it start with "../".
constexpr PageDepth depth{1};

// From one page of a list to another page of the same list: both lie in its folder.
std::string sibling(const std::string& path) { return path.substr(path.find('/') + 1); }

void append_message(std::string& out, const SiteMessage& m, const std::string& anchor,
                    const PeopleByUin& people, LocalFiles& files) {
  const auto known = people.find(m.author_uin);
  // The name stays the one the message carries, even if the people map has another for that
  // number; the map supplies just the avatar. An author it doesn't know gets an empty avatar path.
  const SitePerson author = known != people.end()
                                ? SitePerson{m.author_uin, m.author_name, known->second->avatar}
                                : SitePerson{m.author_uin, m.author_name, {}};
  open_entry(out, "msg", anchor, author, m.time, files, depth);
  out += "<p class=\"text\">";
  append_text(out, m.content);
  out += "</p>\n";
  if (!m.picture.empty()) append_picture(out, m.picture, files, depth);
  if (m.comment) {
    out += "<div class=\"comment\">";
    append_time(out, m.comment_time);
    out += "<span>";
    append_text(out, *m.comment);
    out += "</span></div>\n";
  }
  out += "</article>\n";
}

void append_entry(std::string& out, const SiteInput& input, const SitePlan& plan, std::size_t list,
                  std::size_t index, const PeopleByUin& people, LocalFiles& files) {
  // places is indexed like the lists themselves, so the same pair of indexes finds both the entry
  // and its anchor.
  const std::string& anchor = plan.places[list][index].anchor;
  // The kind decides where index points: into input.lists for the feed, into the owner's posts or
  // guestbook for the other two. Those two are dereferenced unchecked, so a plan may hold such a
  // list only if the input has it. There is no default, so a newly added kind would write nothing
  // until it gets a case.
  switch (plan.lists[list].kind) {
    case SiteListKind::feed:
      append_message(out, input.lists[list][index], anchor, people, files);
      break;
    case SiteListKind::posts:
      append_post(out, (*input.owner.posts)[index], anchor, people, files, depth);
      break;
    case SiteListKind::guestbook:
      append_guestbook_message(out, (*input.owner.guestbook)[index], anchor, people, files, depth);
      break;
  }
}

void append_month_link(std::string& out, const SitePlan& plan, std::size_t list,
                       std::size_t position, std::string_view rel, std::string_view before,
                       std::string_view after) {
  // position must be a valid index into the list's months; append_pager checks both ends before
  // calling. The link goes to the month's first page, so a month split into parts is entered at
  // its start.
  const PlannedMonth& month = plan.months[list][position];
  out += "<a rel=\"";
  out += rel;
  out += "\" href=\"" + sibling(plan.pages[month.first_page].path) + "\">";
  out += before;
  out += month_label(month.month);
  out += after;
  out += "</a>";
}

void append_pager(std::string& out, const SitePlan& plan, const PagePlan& page) {
  const auto& months = plan.months[page.list];
  out += "<nav class=\"pager\">";
  // Months are newest first: the one before is newer, the one after is older.
  if (page.month_position > 0) {
    append_month_link(out, plan, page.list, page.month_position - 1, "prev", "← 较新：", "");
  } else {
    // An empty span takes the place of a missing link, so the nav keeps three children with the
    // index link in the middle.
    out += "<span></span>";
  }
  out += "<a href=\"../index.html#";
  out += plan.lists[page.list].index_prefix;
  // The fragment is the list's prefix plus "undated" or the year, such as "y2021" after the
  // prefix. It has to equal an id on the index page for the jump to land there.
  out += page.month.undated() ? std::string{"undated"} : "y" + std::to_string(page.month.year);
  out += "\">返回目录</a>";
  // Adding to the position avoids subtracting from an unsigned size. With three months, position 0
  // links to 1 as older, and position 2 fails the test since 3 is not below 3.
  if (page.month_position + 1 < months.size()) {
    append_month_link(out, plan, page.list, page.month_position + 1, "next", "较早：", " →");
  } else {
    out += "<span></span>";
  }
  out += "</nav>\n";
}

void append_parts(std::string& out, const SitePlan& plan, const PagePlan& page) {
  if (page.parts < 2) return;
  out += "<nav class=\"parts\" aria-label=\"分页\">";
  for (std::size_t part = 1; part <= page.parts; ++part) {
    const std::string label = "第 " + std::to_string(part) + " 部分";
    if (part == page.part) {
      out += "<span class=\"current\">" + label + "</span>";
    } else {
      // Parts count from 1, and their addresses are rebuilt with page_path rather than looked up,
      // so the plan's own paths must come from the same rule.
      out += "<a href=\"" + sibling(page_path(plan.lists[page.list].slug, page.month, part)) +
             "\">" + label + "</a>";
    }
  }
  out += "</nav>\n";
}

// The other months of the same year in this list, as a strip of links.
void append_year_strip(std::string& out, const SitePlan& plan, const PagePlan& page) {
  // An undated page has no year to gather months by.
  if (page.month.undated()) return;
  out += "<nav class=\"strip\" aria-label=\"同年月份\">";
  for (const PlannedMonth& month : plan.months[page.list]) {
    if (month.month.year != page.month.year) continue;
    const std::string label = std::to_string(month.month.month) + "月";
    // Months are compared, not pages, so each part of a split month shows that month as current,
    // without a link.
    if (month.month == page.month) {
      out += "<span class=\"current\">" + label + "</span>";
    } else {
      out += "<a href=\"" + sibling(plan.pages[month.first_page].path) + "\">" + label + "</a>";
    }
  }
  out += "</nav>\n";
}

}  // namespace

// emplace keeps the first entry for a number, so someone in both lists is taken from people, not
// the ranking. The account is assigned with [] and so replaces whatever was found under its
// number.
PeopleByUin people_by_uin(const SiteInput& input) {
  PeopleByUin people;
  for (const SitePerson& p : input.people) people.emplace(p.uin, &p);
  for (const RankedPerson& r : input.ranking) people.emplace(r.person.uin, &r.person);
  people[input.account.uin] = &input.account;
  return people;
}

std::string month_page(const SiteInput& input, const SitePlan& plan, std::size_t page_index,
                       const PeopleByUin& people, LocalFiles& files) {
  const PagePlan& page = plan.pages[page_index];
  const SiteList& list = plan.lists[page.list];
  // This counts the whole month, so on a page titled "（1/2）" the heading gives the total of both
  // parts.
  const std::size_t in_month = plan.months[page.list][page.month_position].entries;

  std::string title{list.short_title};
  title += " · " + month_label(page.month);
  if (page.parts > 1)
    title += "（" + std::to_string(page.part) + "/" + std::to_string(page.parts) + "）";

  std::string out;
  // A rough size to save reallocations; the string still grows past it when needed.
  out.reserve(4096 + page.messages.size() * 1024);
  open_page(out, title, input.account, depth);
  out += "<div class=\"page-head\"><p class=\"crumbs\"><a href=\"../index.html\">首页</a> › ";
  out += list.short_title;
  out += "</p><h1>" + month_label(page.month) + " <span class=\"list-name\">";
  out += list.short_title;
  out += "</span><span class=\"count\">" + grouped(in_month) + " 条</span></h1></div>\n";
  append_year_strip(out, plan, page);
  append_pager(out, plan, page);
  append_parts(out, plan, page);
  out += "<section class=\"messages\">\n";
  for (const std::size_t i : page.messages)
    append_entry(out, input, plan, page.list, i, people, files);
  out += "</section>\n";
  append_parts(out, plan, page);
  append_pager(out, plan, page);
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
