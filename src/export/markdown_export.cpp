#include "export/markdown_export.h"

#include "export/text_out.h"
#include "files/atomic_file.h"

namespace loomhaven {

namespace {

// The layout is a list of elements joined by one line feed: each element is a line with
// its own line feed, or a lone line feed that closes a record. So every line is followed
// by one empty line, and a record's end by three.
class Elements {
 public:
  explicit Elements(TextOut& out) : out_(out) {}

  void line(std::string_view a, std::string_view b = {}, std::string_view c = {},
            std::string_view d = {}, std::string_view e = {}) {
    separate();
    out_.append(a);
    out_.append(b);
    out_.append(c);
    out_.append(d);
    out_.append(e);
    out_.append('\n');
  }
  void close_record() {
    separate();
    out_.append('\n');
    out_.piece_done();
  }

 private:
  void separate() {
    if (!empty_) out_.append('\n');
    empty_ = false;
  }
  TextOut& out_;
  bool empty_ = true;
};

std::string_view or_empty(const std::optional<std::string>& value) {
  return value ? std::string_view{*value} : std::string_view{};
}

void add_user(Elements& md, const User& user) {
  md.line("## 用户: ", user.username);
  md.line("**QQ**: ", user.uin);
  md.line("**头像 URL**: ![", user.uin, "](", user.avatar_url, ")");
  md.close_record();
}

void add_message(Elements& md, const Message& message) {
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
  Elements md(out);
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
