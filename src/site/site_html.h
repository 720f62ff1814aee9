// The frame every page of the site shares: the head with its Content-Security-Policy
// (nothing may load from outside the disk), the bar with the search box, the footer; and
// the small pieces several pages show (avatars, counts, dates). Every value from the
// service goes through append_escaped_html, the one escaping function of the exports.
#pragma once

#include <string>
#include <string_view>

#include "model/date_time.h"
#include "site/local_files.h"
#include "site/site_input.h"

namespace loomhaven::site {

// A page's place in the site folder: 0 for index.html, 1 for "says/2019-03.html".
struct PageDepth {
  int levels = 0;
  // "" or "../": from the page to the site folder.
  std::string to_site() const;
  // "../" or "../../": from the page to the account's folder, where pictures live.
  std::string to_account() const;
};

// The policy every page carries: files from the disk only, no inline script.
inline constexpr std::string_view content_security_policy =
    "default-src 'none'; img-src 'self' file:; style-src 'self' file:; "
    "script-src 'self' file:; base-uri 'none'; form-action 'none'";

void append_text(std::string& out, std::string_view value);  // escaped
void open_page(std::string& out, std::string_view title, const SitePerson& account, PageDepth depth,
               std::string_view extra_script = {});
void close_page(std::string& out);

// An avatar from its local file, or the first letter of the name on a coloured disc when
// there is none on disk. `size_class` is "avatar" or "avatar big".
void append_avatar(std::string& out, const SitePerson& person, LocalFiles& files, PageDepth depth,
                   std::string_view size_class = "avatar");

// An entry's article up to its text: the author's avatar and name ("（无作者）" without one),
// and its time ("无时间" without one) as the link to the entry. `classes` are the article's.
void open_entry(std::string& out, std::string_view classes, const std::string& anchor,
                const SitePerson& author, const std::optional<DateTime>& time, LocalFiles& files,
                PageDepth depth);

// A picture of an entry from its local file (empty: none that could be saved), as a link to
// itself; the note "图片未保存到本地" when it is not on disk.
void append_picture(std::string& out, std::string_view file, LocalFiles& files, PageDepth depth);

// "2019-03-04 12:34:00" in a <time> element; nothing for an absent time.
void append_time(std::string& out, const std::optional<DateTime>& time);

// A number with thousands separators: 12,345.
std::string grouped(std::size_t n);

}  // namespace loomhaven::site
