/*
 * Builds the page of people from two lists, the ranking and everyone met, both drawn by
 * append_person. Before any markup is written, people_page counts the entries by author number
 * across the site's lists. That count decides whether a person gets a link to their search or a
 * note that nothing is kept.
 */
#include "site/people_page.h"

#include <unordered_map>

#include "site/site_html.h"
#include "site/site_lists.h"

namespace loomhaven::site {

namespace {

constexpr PageDepth depth{0};

// id_prefix keeps element ids unique, since one person can stand in both lists: number 123 becomes
// "p123" in the ranking and "a123" below it.
void append_person(std::string& out, const SitePerson& person, std::string_view id_prefix,
                   std::string_view detail, std::size_t messages, LocalFiles& files) {
  out += "<li id=\"";
  out += id_prefix;
  append_text(out, person.uin);
  out += "\">";
  append_avatar(out, person, files, depth);
  out += "<div class=\"who\"><span class=\"name\">";
  append_text(out, person.username);
  out += "</span><span class=\"detail\">";
  append_text(out, detail);
  out += "</span></div>";
  // With no entries a search would find nothing, so plain text replaces the link.
  if (messages > 0) {
    out += "<a class=\"go\" href=\"";
    append_text(out, person_search_link(person.uin));
    out += "\">" + grouped(messages) + " 条内容 →</a>";
  } else {
    out += "<span class=\"go none\">无留存内容</span>";
  }
  out += "</li>\n";
}

}  // namespace

std::string person_search_link(std::string_view uin) {
  std::string link = "search.html#person=";
  // Account numbers are digits; anything else is percent-encoded so the address stays one.
  for (const char c : uin) {
    // The ranges are spelled out so that the result doesn't depend on the locale, as isalnum
    // would.
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      link += c;
    } else {
      static constexpr char hex[] = "0123456789ABCDEF";
      // char may be signed, so a byte from 0x80 up could be negative and give a bad index into
      // hex. As unsigned, 0xE4 splits into 14 and 4 and becomes "%E4".
      const auto byte = static_cast<unsigned char>(c);
      link += '%';
      link += hex[byte >> 4U];
      link += hex[byte & 15U];
    }
  }
  return link;
}

std::string people_page(const SiteInput& input, LocalFiles& files) {
  // The entries each person has in the lists, which is what their link finds.
  const auto entries = site_entries(input, site_lists(input));
  // The keys are views that own no text, so what they refer to must stay alive while count_of is
  // in use.
  std::unordered_map<std::string_view, std::size_t> messages;
  for (const auto& list : entries) {
    for (const SiteEntry& e : list) {
      // Entries without an author number are left out, as they belong to nobody listed here.
      if (!e.author_uin.empty()) ++messages[e.author_uin];
    }
  }
  auto count_of = [&messages](const SitePerson& p) {
    // find is used instead of [], so asking about a person without entries doesn't add them to the
    // map.
    const auto found = messages.find(p.uin);
    return found == messages.end() ? std::size_t{0} : found->second;
  };

  std::string out;
  out.reserve(4096 + 512 * (input.people.size() + input.ranking.size()));
  open_page(out, "人物", input.account, depth);
  out +=
      "<div class=\"page-head\"><p class=\"crumbs\"><a href=\"index.html\">首页</a> › "
      "人物</p><h1>人物<span class=\"count\">" +
      grouped(input.people.size()) + " 人</span></h1></div>\n";
  out += "<section class=\"card\"><h2>好友交互排行榜</h2>\n";
  // The note comes in addition to the list below, which is then written without items.
  if (input.ranking.empty()) out += "<p class=\"empty\">还没有交互记录。</p>\n";
  out += "<ol class=\"people ranking\">\n";
  for (const RankedPerson& r : input.ranking) {
    append_person(out, r.person, "p", "交互 " + grouped(static_cast<std::size_t>(r.count)) + " 次",
                  count_of(r.person), files);
  }
  out += "</ol></section>\n<section class=\"card\"><h2>所有人</h2>\n<ul class=\"people all\">\n";
  for (const SitePerson& p : input.people) {
    append_person(out, p, "a", "QQ " + p.uin, count_of(p), files);
  }
  out += "</ul></section>\n";
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
