/*
 * Builds the HTML pieces the site's pages are put together from, each appended to the caller's
 * string. A page starts with open_page and ends with close_page, and entries go between them.
 * PageDepth supplies the "../" prefixes that let links work from the disk at either folder level,
 * and LocalFiles decides between an image and its fallback.
 */
#include "site/site_html.h"

#include <cstdio>

#include "export/html_page.h"
#include "model/utf8.h"

namespace loomhaven::site {

std::string PageDepth::to_site() const {
  std::string up;
  for (int i = 0; i < levels; ++i) up += "../";
  return up;
}

// The site folder lies directly in the account's folder, so this is one step more: levels 1 gives
// "../../".
std::string PageDepth::to_account() const { return to_site() + "../"; }

void append_text(std::string& out, std::string_view value) { append_escaped_html(out, value); }

// Leaves main open for the page's content, which close_page ends. The title and the name are
// escaped; extra_script is a path relative to the site folder and goes in as it is.
void open_page(std::string& out, std::string_view title, const SitePerson& account, PageDepth depth,
               std::string_view extra_script) {
  const std::string site = depth.to_site();
  out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"UTF-8\">\n";
  // A policy in a meta element governs only what follows it, so it must stay ahead of the style
  // sheet and the scripts.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += content_security_policy;
  out += "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  append_text(out, title);
  out += " · ";
  append_text(out, account.username);
  out += "</title>\n<link rel=\"stylesheet\" href=\"" + site + "assets/site.css\">\n";
  // Deferred scripts run in document order, so the extra script has run by the time site.js does.
  if (!extra_script.empty()) {
    out += "<script src=\"" + site;
    out += extra_script;
    out += "\" defer></script>\n";
  }
  out += "<script src=\"" + site + "assets/site.js\" defer></script>\n</head>\n<body>\n";
  out += "<header class=\"bar\"><div class=\"bar-inner\">";
  out += "<a class=\"brand\" href=\"" + site + "index.html\">";
  append_text(out, account.username);
  out += "<span> 的空间</span></a>";
  out += "<nav class=\"links\"><a href=\"" + site + "index.html\">首页</a><a href=\"" + site +
         "people.html\">人物</a><a href=\"" + site + "search.html\">搜索</a></nav>";
  // The policy's form-action 'none' blocks a plain submit; the form therefore has no action and
  // carries the search page's address in data-target.
  out += "<form class=\"quick-search\" role=\"search\" data-target=\"" + site +
         "search.html\"><input type=\"search\" name=\"q\" placeholder=\"搜索全部内容\" "
         "aria-label=\"搜索全部内容\"></form>";
  out += "</div></header>\n<main>\n";
}

void close_page(std::string& out) {
  out +=
      "</main>\n<footer class=\"foot\">本地离线备份 · 所有图片与数据均保存在本机</footer>\n"
      "</body>\n</html>\n";
}

void append_avatar(std::string& out, const SitePerson& person, LocalFiles& files, PageDepth depth,
                   std::string_view size_class) {
  if (files.has(person.avatar)) {
    out += "<img class=\"";
    out += size_class;
    out += "\" src=\"";
    append_text(out, depth.to_account() + person.avatar);
    out += "\" alt=\"\" loading=\"lazy\" decoding=\"async\">";
    return;
  }
  // The first character of the name, whole: a CJK character is three bytes.
  std::string initial = "?";
  // The "?" remains for an empty name. The character is escaped below like other text, since a
  // name may begin with "<" or "&".
  if (!person.username.empty()) {
    std::size_t pos = 0;
    initial.clear();
    utf8::append(initial, utf8::next(person.username, pos));
  }
  out += "<span class=\"";
  out += size_class;
  out += " initial\" aria-hidden=\"true\">";
  append_text(out, initial);
  out += "</span>";
}

// The article is left open, and the caller must close it after the entry's text and pictures.
// classes and anchor are written unescaped; the anchor is both the id and the link's target, so it
// must be unique on the page.
void open_entry(std::string& out, std::string_view classes, const std::string& anchor,
                const SitePerson& author, const std::optional<DateTime>& time, LocalFiles& files,
                PageDepth depth) {
  out += "<article class=\"";
  out += classes;
  out += "\" id=\"" + anchor + "\">\n<div class=\"msg-head\">";
  append_avatar(out, author, files, depth);
  out += "<div class=\"who\"><span class=\"name\">";
  append_text(out, author.username.empty() ? std::string_view{"（无作者）"} : author.username);
  out += "</span><a class=\"time\" href=\"#" + anchor + "\" title=\"这条内容的链接\">";
  // append_time writes nothing for an absent time, which would leave the link without any text to
  // click.
  if (time) {
    append_time(out, time);
  } else {
    out += "无时间";
  }
  out += "</a></div></div>\n";
}

void append_picture(std::string& out, std::string_view file, LocalFiles& files, PageDepth depth) {
  if (!files.has(file)) {
    out += "<p class=\"pic-missing\">图片未保存到本地</p>\n";
    return;
  }
  std::string source = depth.to_account();
  source += file;
  out += "<a class=\"pic\" href=\"";
  append_text(out, source);
  out += "\"><img src=\"";
  append_text(out, source);
  out += "\" alt=\"图片\" loading=\"lazy\" decoding=\"async\"></a>\n";
}

void append_time(std::string& out, const std::optional<DateTime>& time) {
  if (!time) return;
  // The attribute takes the ISO form with a "T" and no zone, "2019-03-04T12:34:00", while the
  // visible text comes from to_text.
  char machine[32];
  std::snprintf(machine, sizeof machine, "%04d-%02d-%02dT%02d:%02d:%02d", time->year, time->month,
                time->day, time->hour, time->minute, time->second);
  out += "<time datetime=\"";
  out += machine;
  out += "\">";
  append_text(out, time->to_text());
  out += "</time>";
}

std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
  // 1234,567 at 4 and then 1,234,567 at 1. The loop stops at 0, so 123456 gets no leading comma.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

}  // namespace loomhaven::site
