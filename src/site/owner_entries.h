// The articles of the owner's own lists on their month pages. A post whole: its text, every
// picture from its local file, whether only the owner sees it, what it forwards quoted under
// it, where and on what it was written, its counts, and its comments with each comment's
// replies indented under it. A guestbook message: its writer with their avatar, whether only
// the owner sees it, its text, and the owner's replies under it. Times at UTC+8, as the
// service prints them.
#pragma once

#include <string>

#include "site/local_files.h"
#include "site/month_page.h"
#include "site/site_html.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven::site {

void append_post(std::string& out, const sources::Post& post, const std::string& anchor,
                 const PeopleByUin& people, LocalFiles& files, PageDepth depth);

void append_guestbook_message(std::string& out, const sources::GuestbookMessage& message,
                              const std::string& anchor, const PeopleByUin& people,
                              LocalFiles& files, PageDepth depth);

}  // namespace loomhaven::site
