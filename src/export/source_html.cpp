/*
 * Renders posts and guestbook messages as HTML pages made of cards, written between a shared page
 * start and page end. Each card is appended to the output's buffer by small helpers that add text
 * and fixed markup, and thread_item draws comments and replies for both kinds of page. The export
 * functions at the end wrap a renderer in write_text_file and write_export_file, which supply the
 * output and the path. Pictures are not fetched here: a card links a file only if the given
 * SavedPostPictures holds it.
 */
#include "export/source_html.h"

#include "export/html_export.h"
#include "export/html_page.h"
#include "export/source_values.h"

namespace loomhaven {

namespace {

// The rules these pages add to the feed's style sheet: texts keep their line breaks, and
// the comment threads are lists under the card.
constexpr std::string_view thread_style = R"(        .text, .forward, .comment-text {
            white-space: pre-wrap;
        }
        .forward {
            color: #555;
            background-color: #f7f7f7;
            border-radius: 6px;
            padding: 10px;
        }
        .missing-picture, .meta, .counts {
            color: #777;
            font-size: 12px;
            word-break: break-all;
        }
        .comment-list, .replies {
            list-style: none;
            margin: 0;
            padding: 0 15px 15px;
        }
        .replies {
            padding: 5px 0 0 20px;
        }
        .comment, .reply {
            color: #555;
            font-size: 14px;
            padding: 5px 0;
        }
)";

// Indent of a card's outer tags; the deeper lines spell out their own indent, so changing this one
// alone leaves them out of step.
constexpr std::string_view card_indent = "        ";

// "<{tag} class="{cls}">{escaped text}</{tag}>" on a line of its own.
void element(std::string& out, std::string_view indent, std::string_view tag, std::string_view cls,
             std::string_view text) {
  out += indent;
  out += '<';
  out += tag;
  out += " class=\"";
  out += cls;
  out += "\">";
  // Only the text is escaped. The indent, tag and class are written as they are, so pass fixed
  // strings for them and never a value from a post.
  append_escaped_html(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

void card_header(std::string& out, std::string_view person, std::string_view time) {
  out += "            <div class=\"card-header\">\n";
  out += "                <div class=\"user-info\">\n";
  element(out, "                    ", "span", "nickname", person);
  element(out, "                    ", "span", "time", time);
  out += "                </div>\n";
  out += "            </div>\n";
}

// One comment or reply: who, when, what; the replies of a comment in a list inside it.
void thread_item(std::string& out, std::string_view indent, std::string_view cls,
                 std::string_view name, std::string_view uin, std::int64_t time,
                 std::string_view content, const std::vector<sources::PostComment>& replies) {
  // Children sit one step of four spaces deeper: an item at 16 spaces puts its spans at 20 and the
  // items of its reply list at 24.
  const std::string inner = std::string{indent} + "    ";
  out += indent;
  out += "<li class=\"";
  out += cls;
  out += "\">\n";
  element(out, inner, "span", "nickname", person_text(name, uin));
  element(out, inner, "span", "time", service_time_or_empty(time));
  element(out, inner, "span", "comment-text", content);
  // An item without replies gets no list element at all, so no empty list takes up padding under
  // it.
  if (!replies.empty()) {
    out += inner + "<ul class=\"replies\">\n";
    // The nested call passes no replies of its own, so the recursion ends after one level and a
    // thread is at most two deep.
    for (const sources::PostComment& reply : replies) {
      thread_item(out, inner + "    ", "reply", reply.name, reply.uin, reply.time, reply.content,
                  {});
    }
    out += inner + "</ul>\n";
  }
  out += indent;
  out += "</li>\n";
}

std::string joined(const std::vector<std::string_view>& parts) {
  std::string text;
  for (const std::string_view part : parts) {
    // Empty parts are skipped before the separator is considered, so none is left dangling: an
    // empty part, "A" and "B" give "A · B", and "A" alone gives "A".
    if (part.empty()) continue;
    if (!text.empty()) text += " · ";
    text += part;
  }
  return text;
}

// Builds the card in reading order: header, text, forwarded text, pictures, footer, then the
// comment threads. The forward paragraph and the comment list appear only when the post has them,
// while the footer is always written, even with an empty meta line.
void post_card(std::string& out, const sources::Post& post, const SavedPostPictures& saved,
               std::string_view separator) {
  out += card_indent;
  out += "<div class=\"card\">\n";
  card_header(out, person_text(post.name, post.uin), service_time_or_empty(post.created));
  out += "            <div class=\"card-content\">\n";
  element(out, "                ", "p", "text", post.content);
  if (post.forward) {
    element(out, "                ", "p", "forward", "转发自 " + forward_text(*post.forward));
  }
  for (const sources::PostPicture& picture : post.pictures) {
    const std::string address = post_picture_address(picture);
    // The file on disk decides, not whether this run fetched it, so a picture saved by an earlier
    // export is shown as well.
    if (saved.has(picture)) {
      out += "                <img src=\"";
      // The reference stands inside a quoted attribute, so it goes through the escaping helper
      // just like visible text.
      append_escaped_html(out, picture_reference(address, separator));
      out += "\" alt=\"post-image\" class=\"card-image\">\n";
    } else {
      // The address is printed in place of the picture, so the reader still has it when the file
      // is not there.
      element(out, "                ", "p", "missing-picture", "图片未能保存：" + address);
    }
  }
  out += "            </div>\n";
  out += "            <div class=\"card-footer\">\n";
  // The parts are views into the post and string literals, and joined returns a string of its own,
  // so nothing outlives what it points to.
  element(out, "                ", "span", "meta",
          joined({post.is_private ? "仅自己可见" : "", post.location, post.device}));
  element(out, "                ", "span", "counts",
          "评论 " + std::to_string(post.comment_count) + " · 转发 " +
              std::to_string(post.forward_count));
  out += "            </div>\n";
  if (!post.comments.empty()) {
    out += "            <ul class=\"comment-list\">\n";
    for (const sources::PostComment& c : post.comments) {
      thread_item(out, "                ", "comment", c.name, c.uin, c.time, c.content, c.replies);
    }
    out += "            </ul>\n";
  }
  out += card_indent;
  out += "</div>\n";
}

void guestbook_card(std::string& out, const sources::GuestbookMessage& message) {
  out += card_indent;
  out += "<div class=\"card\">\n";
  card_header(out, person_text(message.name, message.uin), service_time_or_empty(message.time));
  out += "            <div class=\"card-content\">\n";
  element(out, "                ", "p", "text", message.content);
  out += "            </div>\n";
  out += "            <div class=\"card-footer\">\n";
  element(out, "                ", "span", "meta", message.is_private ? "仅主人可见" : "");
  out += "            </div>\n";
  if (!message.replies.empty()) {
    out += "            <ul class=\"comment-list\">\n";
    for (const sources::GuestbookReply& r : message.replies) {
      // Guestbook replies hang directly under the message, so they use the outer list with the
      // reply class and have no level below them.
      thread_item(out, "                ", "reply", r.name, r.uin, r.time, r.content, {});
    }
    out += "            </ul>\n";
  }
  out += card_indent;
  out += "</div>\n";
}

// Both pages share this head, so a rule added to thread_style affects posts and guestbook alike.
PageHead head_for(std::string_view title) {
  return PageHead{.lang = "zh-CN", .title = title, .extra_style = thread_style};
}

}  // namespace

void write_posts_html(const std::vector<sources::Post>& posts, std::string_view title,
                      const SavedPostPictures& saved, std::string_view separator, TextOut& out) {
  write_page_start(out, head_for(title));
  for (const sources::Post& post : posts) {
    post_card(out.buffer(), post, saved, separator);
    // Called after each finished card, so the output is told of a piece only when its markup is
    // complete.
    out.piece_done();
  }
  write_page_end(out);
}

void write_guestbook_html(const std::vector<sources::GuestbookMessage>& messages,
                          std::string_view title, TextOut& out) {
  write_page_start(out, head_for(title));
  for (const sources::GuestbookMessage& message : messages) {
    guestbook_card(out.buffer(), message);
    out.piece_done();
  }
  write_page_end(out);
}

ExportResult export_posts_html(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const SavedPostPictures& saved) {
  // The callbacks capture by reference, and title and separator come from the same target that
  // determines the file, so the page heading and the file belong to one list.
  return write_export_file(ExportFormat::html, target, [&](const std::string& path) {
    write_text_file(path, target.eol, [&](TextOut& out) {
      write_posts_html(posts, target.title, saved, target.separator, out);
    });
  });
}

ExportResult export_guestbook_html(const std::vector<sources::GuestbookMessage>& messages,
                                   const ExportTarget& target) {
  return write_export_file(ExportFormat::html, target, [&](const std::string& path) {
    write_text_file(path, target.eol,
                    [&](TextOut& out) { write_guestbook_html(messages, target.title, out); });
  });
}

}  // namespace loomhaven
