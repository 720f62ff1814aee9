// How the exports of the owner's posts and guestbook show a value as text: a time on the
// service's own clock, a person, yes or no, a forwarded post, and a comment thread
// flattened into lines for a workbook's cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven {

// "2024-05-01 08:30:00" at UTC+8, as the feed's exports print times; nothing for a time no
// real record has (before 1970, past 9999).
std::optional<std::string> service_time_text(std::int64_t unix_seconds);
std::string service_time_or_empty(std::int64_t unix_seconds);

// "小明（12345）"; the name alone without a number, the number alone without a name.
std::string person_text(std::string_view name, std::string_view uin);

// "小明（12345） 2024-05-01 08:30:00": who wrote a comment or reply and when, either left
// out when it is not known.
std::string who_and_when(std::string_view name, std::string_view uin, std::int64_t time);

std::string_view yes_no(bool value);

// "{person}：{content}".
std::string forward_text(const sources::PostForward& forward);

// One line per comment, "{person} {time}：{content}", each reply on a line after its
// comment that begins "    ↳ "; the lines a text goes on with are indented further, so
// that only a comment's first line starts at the left edge.
std::string comment_thread_text(const std::vector<sources::PostComment>& comments);
// The owner's replies to a guestbook message, one "{person} {time}：{content}" line each.
std::string guestbook_replies_text(const std::vector<sources::GuestbookReply>& replies);

// `text` with `indent` after each of its line breaks.
std::string indent_continued_lines(std::string_view text, std::string_view indent);

}  // namespace loomhaven
