/*
 * Writes posts and guestbook messages as Markdown, one labelled line after another through a
 * MarkdownLines placed over the TextOut. The write functions put out the title, then pass each
 * record to add_post or add_message, which ends it with close_record() after its last line.
 * Comments, their replies and the owner's guestbook replies share thread_line, so they look alike
 * in both exports. The export functions supply the path, the line endings, the title and, for
 * posts, the separator from the target.
 */
#include "export/source_markdown.h"

#include "export/html_export.h"
#include "export/markdown_lines.h"
#include "export/source_values.h"

namespace loomhaven {

namespace {

// A list item's text goes on under the item, indented as far as the item's text begins;
// a reply's item stands under its comment's.
constexpr std::string_view comment_item = "- ";
constexpr std::string_view reply_item = "  - ";
// These widths follow the markers above: "- " is 2 characters wide and "  - " is 4. Change a
// marker and its indent together, or a text's later lines fall outside their list item.
constexpr std::string_view comment_continued = "  ";
constexpr std::string_view reply_continued = "    ";

// A reply with the content "a\nb" gives "  - 小明（12345） 2024-05-01 08:30:00：a" and then "    b".
// Without the indent, a second line that starts with "- " or "#" would begin an item or a heading
// of its own.
void thread_line(MarkdownLines& md, bool reply, std::string_view name, std::string_view uin,
                 std::int64_t time, std::string_view content) {
  md.line(reply ? reply_item : comment_item, who_and_when(name, uin, time), "：",
          indent_continued_lines(content, reply ? reply_continued : comment_continued));
}

void add_post(MarkdownLines& md, const sources::Post& post, const SavedPostPictures& saved,
              std::string_view separator) {
  const auto time = service_time_text(post.created);
  // The heading is never left without a source: a post whose time cannot be shown is headed by its
  // id.
  md.line("## ", time ? *time : post.tid);
  md.line("**内容**: ", post.content);
  // Written for private posts only, hence the constant true. Location, device and forward are
  // likewise left out when absent, but the content and both counts are written even when empty or
  // 0.
  if (post.is_private) md.line("**仅自己可见**: ", yes_no(true));
  if (!post.location.empty()) md.line("**位置**: ", post.location);
  if (!post.device.empty()) md.line("**设备**: ", post.device);
  if (post.forward) md.line("**转发自**: ", forward_text(*post.forward));
  md.line("**评论数**: ", std::to_string(post.comment_count));
  md.line("**转发数**: ", std::to_string(post.forward_count));
  for (const sources::PostPicture& picture : post.pictures) {
    const std::string address = post_picture_address(picture);
    // `saved` only decides which form is written; the reference itself is made from the address
    // and the separator.
    if (saved.has(picture)) {
      md.line("**图片**: ![](", picture_reference(address, separator), ")");
    } else {
      // Without the ![]() a viewer shows the address and does not load it as an image.
      md.line("**图片（未保存）**: ", address);
    }
  }
  if (!post.comments.empty()) {
    md.line("**评论**:");
    for (const sources::PostComment& comment : post.comments) {
      thread_line(md, false, comment.name, comment.uin, comment.time, comment.content);
      for (const sources::PostComment& reply : comment.replies) {
        thread_line(md, true, reply.name, reply.uin, reply.time, reply.content);
      }
    }
  }
  md.close_record();
}

void add_message(MarkdownLines& md, const sources::GuestbookMessage& message) {
  md.line("## 留言来自: ", person_text(message.name, message.uin));
  md.line("**时间**: ", service_time_or_empty(message.time));
  md.line("**内容**: ", message.content);
  if (message.is_private) md.line("**仅主人可见**: ", yes_no(true));
  if (!message.replies.empty()) {
    md.line("**回复**:");
    for (const sources::GuestbookReply& reply : message.replies) {
      // These replies have no comment above them in the list, so they go in as top-level items,
      // with `reply` false.
      thread_line(md, false, reply.name, reply.uin, reply.time, reply.content);
    }
  }
  md.close_record();
}

}  // namespace

void write_posts_markdown(const std::vector<sources::Post>& posts, std::string_view title,
                          const SavedPostPictures& saved, std::string_view separator,
                          TextOut& out) {
  MarkdownLines md(out);
  md.line("# ", title);
  for (const sources::Post& post : posts) add_post(md, post, saved, separator);
}

void write_guestbook_markdown(const std::vector<sources::GuestbookMessage>& messages,
                              std::string_view title, TextOut& out) {
  MarkdownLines md(out);
  md.line("# ", title);
  for (const sources::GuestbookMessage& message : messages) add_message(md, message);
}

ExportResult export_posts_markdown(const std::vector<sources::Post>& posts,
                                   const ExportTarget& target, const SavedPostPictures& saved) {
  return write_export_file(ExportFormat::markdown, target, [&](const std::string& path) {
    write_text_file(path, target.eol, [&](TextOut& out) {
      write_posts_markdown(posts, target.title, saved, target.separator, out);
    });
  });
}

ExportResult export_guestbook_markdown(const std::vector<sources::GuestbookMessage>& messages,
                                       const ExportTarget& target) {
  return write_export_file(ExportFormat::markdown, target, [&](const std::string& path) {
    write_text_file(path, target.eol,
                    [&](TextOut& out) { write_guestbook_markdown(messages, target.title, out); });
  });
}

}  // namespace loomhaven
