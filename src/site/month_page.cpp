/*
 * Builds one planned page of a list's month by appending HTML pieces to a single string.
 * month_page takes the page from the plan, writes its head and navigation, then its messages, and
 * repeats the part links and the pager at the foot. The plan holds positions instead of messages:
 * text and anchor are read from the input and the plan at the same list and index, so both must
 * belong together. The people map holds pointers and views into the input, which has to outlive
 * it.
 */
#include "site/month_page.h"

#include "site/site_html.h"

namespace loomhaven::site {

namespace {

// These pages lie one folder below the index, the same level that the "../" in the links below
// climbs.
constexpr PageDepth depth{1};

// From one page of a list to another page of the same list: both lie in its folder.
std::string sibling(const std::string& path) { return path.substr(path.find('/') + 1); }

// The anchor becomes both the element's id and the target of its time link, and it is written as
// it is, so it must be fit for an attribute.
void append_message(std::string& out, const SiteMessage& m, const std::string& anchor,
                    const PeopleByUin& people, LocalFiles& files) {
  out += "<article class=\"msg\" id=\"" + anchor + "\">\n<div class=\"msg-head\">";
  // The name stored with the message is shown even where the people map has another one; the map
  // gives just the avatar, which stays empty for an author it does not know.
  const auto known = people.find(m.author_uin);
  const SitePerson author = known != people.end()
                                ? SitePerson{m.author_uin, m.author_name, known->second->avatar}
                                : SitePerson{m.author_uin, m.author_name, {}};
  append_avatar(out, author, files, depth);
  out += "<div class=\"who\"><span class=\"name\">";
  append_text(out, m.author_name.empty() ? std::string_view{"（无作者）"} : m.author_name);
  out += "</span><a class=\"time\" href=\"#" + anchor + "\" title=\"这条内容的链接\">";
  if (m.time) {
    append_time(out, m.time);
  } else {
    out += "无时间";
  }
  out += "</a></div></div>\n<p class=\"text\">";
  append_text(out, m.content);
  out += "</p>\n";
  if (!m.picture.empty()) {
    // An image is written only for a picture that is on disk; for the others a note takes its
    // place.
    if (files.has(m.picture)) {
      std::string source = depth.to_account() + m.picture;
      out += "<a class=\"pic\" href=\"";
      append_text(out, source);
      out += "\"><img src=\"";
      append_text(out, source);
      out += "\" alt=\"图片\" loading=\"lazy\" decoding=\"async\"></a>\n";
    } else {
      out += "<p class=\"pic-missing\">图片未保存到本地</p>\n";
    }
  }
  // This tests presence and not length: a comment with empty text still gets its block and its
  // time.
  if (m.comment) {
    out += "<div class=\"comment\">";
    append_time(out, m.comment_time);
    out += "<span>";
    append_text(out, *m.comment);
    out += "</span></div>\n";
  }
  out += "</article>\n";
}

// The position counts within this list's own months and must be in range, which the pager checks
// at both ends. The number stored beside the month is an index into plan.pages, not a part number.
void append_month_link(std::string& out, const SitePlan& plan, const ResultList* list,
                       std::size_t position, std::string_view rel, std::string_view before,
                       std::string_view after) {
  const auto& [month, first_page] = plan.months[message_list_position(*list)][position];
  out += "<a rel=\"";
  out += rel;
  out += "\" href=\"" + sibling(plan.pages[first_page].path) + "\">";
  out += before;
  out += month_label(month);
  out += after;
  out += "</a>";
}

void append_pager(std::string& out, const SitePlan& plan, const PagePlan& page) {
  const auto& months = plan.months[message_list_position(*page.list)];
  out += "<nav class=\"pager\">";
  // Months are newest first: the one before is newer, the one after is older.
  if (page.month_position > 0) {
    append_month_link(out, plan, page.list, page.month_position - 1, "prev", "← 较新：", "");
  } else {
    // An empty span stands in for a missing neighbour, so the bar has three children on each page
    // and the middle link keeps its place.
    out += "<span></span>";
  }
  out += "<a href=\"../index.html#";
  // The index is expected to carry matching ids: "y2014" for any month of 2014, "undated" for
  // messages without a time.
  out += page.month.undated() ? std::string{"undated"} : "y" + std::to_string(page.month.year);
  out += "\">返回目录</a>";
  // Adding to the position, instead of taking one from the size, keeps the unsigned comparison
  // right for an empty list too.
  if (page.month_position + 1 < months.size()) {
    append_month_link(out, plan, page.list, page.month_position + 1, "next", "较早：", " →");
  } else {
    out += "<span></span>";
  }
  out += "</nav>\n";
}

// For part 2 of 3 this gives links to parts 1 and 3 and plain text for 2. The paths are worked out
// again with page_path, so they hold only while the plan names its pages the same way.
void append_parts(std::string& out, const PagePlan& page) {
  if (page.parts < 2) return;
  out += "<nav class=\"parts\" aria-label=\"分页\">";
  for (std::size_t part = 1; part <= page.parts; ++part) {
    const std::string label = "第 " + std::to_string(part) + " 部分";
    if (part == page.part) {
      out += "<span class=\"current\">" + label + "</span>";
    } else {
      out +=
          "<a href=\"" + sibling(page_path(*page.list, page.month, part)) + "\">" + label + "</a>";
    }
  }
  out += "</nav>\n";
}

// The other months of the same year in this list, as a strip of links.
void append_year_strip(std::string& out, const SitePlan& plan, const PagePlan& page) {
  if (page.month.undated()) return;
  out += "<nav class=\"strip\" aria-label=\"同年月份\">";
  for (const auto& [month, first_page] : plan.months[message_list_position(*page.list)]) {
    if (month.year != page.month.year) continue;
    const std::string label = std::to_string(month.month) + "月";
    // The current month is plain text on its later parts as well; the way back to part 1 is in the
    // part links.
    if (month == page.month) {
      out += "<span class=\"current\">" + label + "</span>";
    } else {
      out += "<a href=\"" + sibling(plan.pages[first_page].path) + "\">" + label + "</a>";
    }
  }
  out += "</nav>\n";
}

}  // namespace

// emplace keeps the first entry for a number, so someone in both the people and the ranking is
// taken from the people. The account is assigned last and replaces either one.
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
  const auto& messages = input.lists[message_list_position(*page.list)];
  const auto& places = plan.places[message_list_position(*page.list)];
  // This counts the list's whole month, so each part shows the same number. A month without counts
  // makes at() throw.
  const std::size_t in_month =
      plan.counts.at(page.month).per_list[message_list_position(*page.list)];

  std::string title{page.list->short_title};
  title += " · " + month_label(page.month);
  if (page.parts > 1)
    title += "（" + std::to_string(page.part) + "/" + std::to_string(page.parts) + "）";

  std::string out;
  // The size is only a guess that saves regrowth; longer messages still fit.
  out.reserve(4096 + page.messages.size() * 1024);
  open_page(out, title, input.account, depth);
  out += "<div class=\"page-head\"><p class=\"crumbs\"><a href=\"../index.html\">首页</a> › ";
  out += page.list->short_title;
  out += "</p><h1>" + month_label(page.month) + " <span class=\"list-name\">";
  out += page.list->short_title;
  out += "</span><span class=\"count\">" + grouped(in_month) + " 条</span></h1></div>\n";
  append_year_strip(out, plan, page);
  append_pager(out, plan, page);
  append_parts(out, page);
  out += "<section class=\"messages\">\n";
  for (const std::size_t i : page.messages) {
    append_message(out, messages[i], places[i].anchor, people, files);
  }
  out += "</section>\n";
  append_parts(out, page);
  append_pager(out, plan, page);
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
