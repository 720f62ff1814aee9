#include "export/html_page.h"

#include "export/export_records.h"

namespace loomhaven {

namespace {

// The head up to the language, then up to the title, then the shared style sheet's rules;
// the page's own rules follow those.
constexpr std::string_view page_doctype = R"(<!DOCTYPE html>
<html lang=")";

constexpr std::string_view page_meta = R"(">
<head>
    <meta charset="UTF-8">
    <meta name="viewport" content="width=device-width, initial-scale=1.0">
    <title>)";

constexpr std::string_view page_style = R"(</title>
    <style>
        body {
            font-family: 'Arial', sans-serif;
            background-color: #f4f4f4;
            display: flex;
            justify-content: center;
            align-items: flex-start;
            height: 100vh;
            margin: 0;
            padding: 20px;
        }
        .card-container {
            display: flex;
            flex-direction: column;
            gap: 20px;
            width: 50%;
        }
        .card {
            background-color: #fff;
            border-radius: 10px;
            box-shadow: 0 4px 10px rgba(0, 0, 0, 0.1);
            overflow: hidden;
        }
        .card-header {
            display: flex;
            align-items: center;
            padding: 15px;
        }
        .avatar {
            width: 50px;
            height: 50px;
            border-radius: 50%;
            margin-right: 15px;
        }
        .user-info {
            display: flex;
            flex-direction: column;
        }
        .nickname {
            font-weight: bold;
            color: #333;
        }
        .time {
            font-size: 12px;
            color: #777;
        }
        .card-content {
            padding: 0 15px 15px;
        }
        .text {
            color: #555;
            margin-bottom: 15px;
        }
        .card-image {
            width: 100%;
            height: auto;
        }
        .card-footer {
            border-top: 1px solid #eee;
            padding: 15px;
            display: flex;
            justify-content: space-between;
            align-items: center;
        }
        .comments {
            color: #777;
            font-size: 14px;
        }
        .comments:hover {
            text-decoration: underline;
            cursor: pointer;
        }
        .card:hover {
            transform: translateY(-5px);
            transition: transform 0.2s ease;
        }
)";

constexpr std::string_view page_body = R"(    </style>
</head>
<body>
    <div class="card-container">
)";

constexpr std::string_view page_end = R"(    </div>
</body>
</html>
)";

void append_card(std::string& out, const Card& card, const Endpoints& endpoints) {
  // The card's message must not be null; it is dereferenced without a check.
  const Message& m = *card.message;
  const AuthorFields author = author_of(m);
  // A message without an author and an author without an avatar both come out as an empty address
  // here, and both get the placeholder.
  const std::string_view avatar = author.avatar_url.empty()
                                      ? std::string_view{endpoints.placeholder_avatar}
                                      : author.avatar_url;
  out += "        <div class=\"card\">\n";
  out += "            <div class=\"card-header\">\n";
  out += "                <img src=\"";
  append_escaped_html(out, avatar);
  out += "\" alt=\"avatar\" class=\"avatar\">\n";
  out += "                <div class=\"user-info\">\n";
  out += "                    <span class=\"nickname\">";
  append_escaped_html(out, author.username);
  out += "</span>\n";
  out += "                    <span class=\"time\">";
  // A missing time or content leaves its element empty, so that each card keeps the same
  // structure.
  if (m.time) append_escaped_html(out, m.time->to_text());
  out += "</span>\n";
  out += "                </div>\n";
  out += "            </div>\n";
  out += "            <div class=\"card-content\">\n";
  out += "                <p class=\"text\">";
  if (m.content) append_escaped_html(out, *m.content);
  out += "</p>\n";
  // An empty picture means that the card has none; an image element with an empty source would
  // show as a broken picture.
  if (!card.picture.empty()) {
    out += "                <img src=\"";
    append_escaped_html(out, card.picture);
    out += "\" alt=\"post-image\" class=\"card-image\">\n";
  }
  out += "            </div>\n";
  out += "            <div class=\"card-footer\">\n";
  // A comment without content still gives an empty span, while no comment at all leaves the footer
  // bare.
  if (m.comment) {
    out += "                <span class=\"comments\">";
    if (m.comment->content) append_escaped_html(out, *m.comment->content);
    out += "</span>\n";
  }
  out += "            </div>\n";
  out += "        </div>\n";
}

}  // namespace

// Single quotes pass through unchanged, so an attribute filled by this function has to stand in
// double quotes, as in `append_card`. Bytes of multi-byte UTF-8 characters never equal the four
// ASCII characters tested here and are copied whole.
void append_escaped_html(std::string& out, std::string_view text) {
  // Runs without a special character are copied whole; most values have none.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        // Continues the loop, not the switch: an ordinary character just lengthens the current
        // run.
        continue;
    }
    out.append(text.substr(run, i - run));
    out += entity;
    run = i + 1;
  }
  // When the text ends in a special character, `run` equals its size; `substr` allows that and
  // yields an empty tail.
  out.append(text.substr(run));
}

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped_html(out, text);
  return out;
}

void write_page_start(TextOut& out, const PageHead& head) {
  out.append(page_doctype);
  append_escaped_html(out.buffer(), head.lang);
  out.append(page_meta);
  append_escaped_html(out.buffer(), head.title);
  out.append(page_style);
  out.append(head.extra_style);
  out.append(page_body);
}

void write_page_end(TextOut& out) { out.append(page_end); }

void write_html_page(const std::vector<Card>& cards, const Endpoints& endpoints, TextOut& out) {
  write_page_start(out);
  for (const Card& card : cards) {
    append_card(out.buffer(), card, endpoints);
    out.piece_done();
  }
  write_page_end(out);
}

std::string build_html_page(const std::vector<Card>& cards, const Endpoints& endpoints,
                            std::string_view eol) {
  // Room for the layout and every value twice over (escapes), touched only as used.
  std::size_t room = page_doctype.size() + page_meta.size() + page_style.size() + page_body.size() +
                     page_end.size() + 1024 * cards.size();
  for (const Card& card : cards) {
    const Message& m = *card.message;
    const AuthorFields author = author_of(m);
    room += 2 * (author.username.size() + author.avatar_url.size() + card.picture.size() +
                 (m.content ? m.content->size() : 0) +
                 (m.comment && m.comment->content ? m.comment->content->size() : 0));
  }
  TextOut out(eol, room);
  write_html_page(cards, endpoints, out);
  return out.take();
}

std::string build_html_page(const std::vector<Message>& copies, const Endpoints& endpoints,
                            std::string_view eol) {
  std::vector<Card> cards;
  cards.reserve(copies.size());
  for (const Message& m : copies) {
    // The picture is the message's own value, so a remote address stays remote here instead of
    // becoming a file reference. The card points into `copies`, which the caller keeps alive
    // during the call.
    cards.push_back({&m, m.images ? std::string_view{*m.images} : std::string_view{}});
  }
  return build_html_page(cards, endpoints, eol);
}

}  // namespace loomhaven
