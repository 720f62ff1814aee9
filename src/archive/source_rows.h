// How the archive keeps the parts of a post or a guestbook message that are lists of their
// own (pictures, comments with their replies, a forward's original, the owner's replies):
// as JSON in one column each, read back into the same records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven::source_rows {

std::string pictures_json(const std::vector<sources::PostPicture>& pictures);
std::vector<sources::PostPicture> pictures_of(std::string_view json);

std::string comments_json(const std::vector<sources::PostComment>& comments);
std::vector<sources::PostComment> comments_of(std::string_view json);

std::optional<std::string> forward_json(const std::optional<sources::PostForward>& forward);
std::optional<sources::PostForward> forward_of(const std::optional<std::string>& json);

std::string replies_json(const std::vector<sources::GuestbookReply>& replies);
std::vector<sources::GuestbookReply> replies_of(std::string_view json);

// Comments and their replies together: which of two lists of a post's comments holds more.
std::size_t comment_weight(const std::vector<sources::PostComment>& comments);

}  // namespace loomhaven::source_rows
