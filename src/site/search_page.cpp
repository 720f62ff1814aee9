/*
 * Writes the search form as fixed markup around the one part that varies, the choice of lists. It
 * holds no results or authors: the page names data/search.js, and the element ids are the hooks by
 * which a script can fill them in.
 */
#include "site/search_page.h"

#include "site/site_html.h"
#include "site/site_lists.h"

namespace loomhaven::site {

std::string search_page(const SiteInput& input) {
  const std::vector<SiteList> lists = site_lists(input);
  std::string out;
  open_page(out, "搜索", input.account, PageDepth{0}, "data/search.js");
  out +=
      R"(<div class="page-head"><p class="crumbs"><a href="index.html">首页</a> › 搜索</p><h1>搜索</h1></div>
<section class="card search-app" id="search-app">
<form class="search-form" id="search-form">
<input type="search" id="q" name="q" placeholder="要找的文字，多个词用空格分开" aria-label="要找的文字" autocomplete="off">
<div class="filters">
<label>列表 <select id="list" name="list"><option value="">全部</option>)";
  for (const SiteList& list : lists) {
    // The value is the slug, which search_data also writes first in each pair of its "lists"
    // table. The option before these has an empty value and stands for all lists.
    out += "<option value=\"";
    out += list.slug;
    out += "\">";
    out += list.short_title;
    out += "</option>";
  }
  // The author choice starts with just its "everyone" option, and the button for more results
  // starts hidden.
  out += R"(</select></label>
<label>作者 <select id="person" name="person"><option value="">所有人</option></select></label>
<label>从 <input type="date" id="from" name="from"></label>
<label>到 <input type="date" id="to" name="to"></label>
</div>
</form>
<p class="summary" id="summary" aria-live="polite">输入文字或选择条件开始搜索。</p>
<noscript><p class="empty">搜索需要浏览器启用 JavaScript。</p></noscript>
<ol class="results" id="results"></ol>
<button type="button" class="more" id="more" hidden>显示更多</button>
</section>
)";
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
