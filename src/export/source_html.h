// The HTML exports of the owner's posts and guestbook: the feed's page of cards, with the
// same head and style sheet, one card per record in the order given (newest first). A
// post's card shows each saved picture from its file in the picture folder (a missing one
// by its address as text, so that the page never loads anything from the network), what it
// forwards, where and on what it was written, and its comments with each reply in a list
// under its comment. Every value is escaped; the page holds no script.
#pragma once

#include <string_view>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/post_pictures.h"
#include "export/text_out.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven {

// `separator` joins the picture folder to a picture's file in its reference.
void write_posts_html(const std::vector<sources::Post>& posts, std::string_view title,
                      const SavedPostPictures& saved, std::string_view separator, TextOut& out);
void write_guestbook_html(const std::vector<sources::GuestbookMessage>& messages,
                          std::string_view title, TextOut& out);

// Write "{uin}_{title}_data.html" into the output folder. Never throw.
ExportResult export_posts_html(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const SavedPostPictures& saved);
ExportResult export_guestbook_html(const std::vector<sources::GuestbookMessage>& messages,
                                   const ExportTarget& target);

}  // namespace loomhaven
