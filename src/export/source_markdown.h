// The Markdown exports of the owner's posts and guestbook: a title line, then one block of
// labelled lines per record in the order given (newest first), in the feed's Markdown
// layout. A post shows each saved picture from its file in the picture folder (a missing
// one by its address, as text), and its comments as a list with each reply indented under
// its comment. Values are written as they are, with no Markdown escaping, as the feed's
// Markdown export writes them.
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
void write_posts_markdown(const std::vector<sources::Post>& posts, std::string_view title,
                          const SavedPostPictures& saved, std::string_view separator, TextOut& out);
void write_guestbook_markdown(const std::vector<sources::GuestbookMessage>& messages,
                              std::string_view title, TextOut& out);

// Write "{uin}_{title}_data.md" into the output folder. Never throw.
ExportResult export_posts_markdown(const std::vector<sources::Post>& posts,
                                   const ExportTarget& target, const SavedPostPictures& saved);
ExportResult export_guestbook_markdown(const std::vector<sources::GuestbookMessage>& messages,
                                       const ExportTarget& target);

}  // namespace loomhaven
