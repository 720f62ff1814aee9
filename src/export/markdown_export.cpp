#include "export/markdown_export.h"

#include "export/markdown_lines.h"
#include "export/text_out.h"
#include "files/atomic_file.h"

namespace loomhaven {

namespace {

std::string_view or_empty(const std::optional<std::string>& value) {
  return value ? std::string_view{*value} : std::string_view{};
}

void add_user(MarkdownLines& md, const User& user) {
  md.line("## 用户: ", user.username);
  md.line("**QQ**: ", user.uin);
  md.line("**头像 URL**: ![", user.uin, "](", user.avatar_url, ")");
  md.close_record();
}

void add_message(MarkdownLines& md, const Message& message) {
  const AuthorFields author = author_of(message);
  md.line("## 消息来自: ", author.username);
  // Whole seconds here, unlike the text form used everywhere else.
  md.line("**时间**: ", message.time ? message.time->to_text_seconds() : std::string{});
  md.line("**内容**: ", or_empty(message.content));
  if (message.images && !message.images->empty()) md.line("**图片**: ![](", *message.images, ")");
  if (message.comment) md.line("**评论**: ", or_empty(message.comment->content));
  md.line("**头像 URL**: ![", author.uin, "](", author.avatar_url, ")");
  md.close_record();
}

}  // namespace

void write_markdown(const std::vector<ListRecord>& records, std::string_view title, TextOut& out) {
  MarkdownLines md(out);
  md.line("# ", title);
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    if (const auto* user = std::get_if<UserPtr>(&record)) {
      add_user(md, **user);
    } else {
      add_message(md, *std::get<MessagePtr>(record));
    }
  }
}

std::string build_markdown(const std::vector<ListRecord>& records, std::string_view title,
                           std::string_view eol) {
  TextOut out(eol, text_room(records, 200) + title.size());
  write_markdown(records, title, out);
  return out.take();
}

ExportResult export_markdown(const std::vector<ListRecord>& records, const ExportTarget& target) {
  return write_export_file(ExportFormat::markdown, target, [&](const std::string& path) {
    write_text_file(path, target.eol,
                    [&](TextOut& out) { write_markdown(records, target.title, out); });
  });
}

}  // namespace loomhaven
