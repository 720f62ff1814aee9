// The JSON exports of the owner's posts and guestbook: one array, one object per record in
// the order given (newest first), laid out as the feed's JSON exports are.
//
// A post: "tid", "uin", "name", "time" ("2024-05-01 08:30:00", or null), "content",
// "private", "location", "device", "forward" (null or {"uin", "name", "content"}),
// "comment_count", "forward_count", "pictures" (each {"url": its best address, "file":
// "images/{digest}.jpg" when saved, else null}) and "comments" (each {"uin", "name",
// "time", "content", "replies": the same objects without "replies"}).
// A guestbook message: "id", "uin", "name", "time", "content", "private" and "replies"
// (each {"uin", "name", "time", "content"}).
#pragma once

#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/post_pictures.h"
#include "export/text_out.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven {

void write_posts_json(const std::vector<sources::Post>& posts, const SavedPostPictures& saved,
                      TextOut& out);
void write_guestbook_json(const std::vector<sources::GuestbookMessage>& messages, TextOut& out);

// Write "{uin}_{title}_data.json" into the output folder. Never throw.
ExportResult export_posts_json(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const SavedPostPictures& saved);
ExportResult export_guestbook_json(const std::vector<sources::GuestbookMessage>& messages,
                                   const ExportTarget& target);

}  // namespace loomhaven
