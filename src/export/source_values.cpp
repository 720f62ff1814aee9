/*
 * Turns single values and whole comment threads into the text that the JSON, Markdown and workbook
 * exports share. Small helpers build on each other: person_text feeds who_and_when, which
 * append_line combines with an indented content to form one entry of a thread. Nothing here fails
 * on a missing name, number or time; the missing part is left out together with its brackets or
 * space.
 */
#include "export/source_values.h"

#include "sources/service_time.h"

namespace loomhaven {

namespace {

// A reply's line begins with these; the lines a text goes on with, with the others, so
// that only a comment's first line stands at the left edge.
constexpr std::string_view reply_start = "    ↳ ";
// The indents match where the text begins: 6 spaces for a reply, as "    ↳ " is 6 characters wide
// (though 8 bytes).
constexpr std::string_view comment_continued = "  ";
constexpr std::string_view reply_continued = "      ";

void append_line(std::string& out, bool reply, std::string_view name, std::string_view uin,
                 std::int64_t time, std::string_view content) {
  // The break goes before an entry, so the text has none at its end and an empty list gives an
  // empty string. Each entry adds at least "：", so `out` is non-empty from the second one on.
  if (!out.empty()) out += '\n';
  if (reply) out += reply_start;
  out += who_and_when(name, uin, time);
  out += "：";
  out += indent_continued_lines(content, reply ? reply_continued : comment_continued);
}

}  // namespace

// Leaves the choice of a substitute to the caller: null in JSON, the post's id in a Markdown
// heading, an empty string through service_time_or_empty.
std::optional<std::string> service_time_text(std::int64_t unix_seconds) {
  const auto time = sources::service_time(unix_seconds);
  if (!time) return std::nullopt;
  return time->to_text();
}

std::string service_time_or_empty(std::int64_t unix_seconds) {
  return service_time_text(unix_seconds).value_or(std::string{});
}

std::string person_text(std::string_view name, std::string_view uin) {
  // With both parts empty this returns the empty name, which who_and_when relies on to leave out
  // its space.
  if (uin.empty()) return std::string{name};
  if (name.empty()) return std::string{uin};
  std::string text{name};
  text += "（";
  text += uin;
  text += "）";
  return text;
}

std::string who_and_when(std::string_view name, std::string_view uin, std::int64_t time) {
  std::string text = person_text(name, uin);
  const std::string when = service_time_or_empty(time);
  if (!text.empty() && !when.empty()) text += ' ';
  text += when;
  return text;
}

std::string_view yes_no(bool value) { return value ? "是" : "否"; }

std::string forward_text(const sources::PostForward& forward) {
  return person_text(forward.name, forward.uin) + "：" + forward.content;
}

std::string comment_thread_text(const std::vector<sources::PostComment>& comments) {
  std::string text;
  for (const sources::PostComment& comment : comments) {
    append_line(text, false, comment.name, comment.uin, comment.time, comment.content);
    for (const sources::PostComment& reply : comment.replies) {
      append_line(text, true, reply.name, reply.uin, reply.time, reply.content);
    }
  }
  return text;
}

std::string guestbook_replies_text(const std::vector<sources::GuestbookReply>& replies) {
  std::string text;
  for (const sources::GuestbookReply& reply : replies) {
    append_line(text, false, reply.name, reply.uin, reply.time, reply.content);
  }
  return text;
}

// The first line gets no indent, since the caller puts its own marker there: "a\nb" with two
// spaces gives "a\n  b". A break at the very end is followed by the indent too, and a lone '\r'
// does not count as a break.
std::string indent_continued_lines(std::string_view text, std::string_view indent) {
  if (indent.empty()) return std::string{text};
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

}  // namespace loomhaven
