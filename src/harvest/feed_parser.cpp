#include "harvest/feed_parser.h"

#include <mutex>
#include <string>
#include <utility>

#include "harvest/html_document.h"
#include "harvest/time_parser.h"
#include "harvest/unicode_scan.h"
#include "model/utf8.h"

namespace loomhaven {

namespace {

// The service's feed markup, known only by these tags and class strings.
constexpr html::ElementQuery item_query{GUMBO_TAG_LI, "f-single f-s-s"};
constexpr html::ElementQuery author_query{GUMBO_TAG_A, "f-name q_namecard"};
constexpr html::ElementQuery time_query{GUMBO_TAG_DIV, "info-detail"};
constexpr html::ElementQuery text_query{GUMBO_TAG_P, "txt-box-title ellipsis-one"};
constexpr html::ElementQuery picture_query{GUMBO_TAG_A, "img-item"};
constexpr html::ElementQuery state_query{GUMBO_TAG_SPAN, "ui-mr10 state"};
constexpr html::ElementQuery comment_query{GUMBO_TAG_DIV, "comments-content font-b"};

// "link" carries the account number after a fixed prefix of this many code points.
constexpr std::size_t link_prefix_length = 9;
// The number the feed's own page falls back to for an author without a "link".
constexpr std::string_view unknown_uin = "123456";

// The first element of each kind inside one item, found in one walk of the item.
struct ItemParts {
  const GumboNode* author = nullptr;
  const GumboNode* time = nullptr;
  const GumboNode* text = nullptr;
  const GumboNode* picture = nullptr;
  const GumboNode* state = nullptr;
  const GumboNode* comment = nullptr;
};

ItemParts find_parts(const GumboNode* item) {
  ItemParts parts;
  int missing = 6;
  const auto keep_first = [&missing](const GumboNode*& slot, const GumboNode* element,
                                     const html::ElementQuery& query) {
    if (slot == nullptr && query.matches(element)) {
      slot = element;
      --missing;
    }
  };
  html::for_each_descendant_element(item, [&](const GumboNode* element) {
    keep_first(parts.author, element, author_query);
    keep_first(parts.time, element, time_query);
    keep_first(parts.text, element, text_query);
    keep_first(parts.picture, element, picture_query);
    keep_first(parts.state, element, state_query);
    keep_first(parts.comment, element, comment_query);
    return missing > 0;
  });
  return parts;
}

std::string no_break_spaces_to_blanks(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '\xC2' && pos + 1 < text.size() && text[pos + 1] == '\xA0') {
      out.push_back(' ');
      ++pos;
    } else {
      out.push_back(text[pos]);
    }
  }
  return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

std::string author_uin(const GumboNode* author) {
  const auto link = html::attribute(author, "link");
  if (!link || link->empty()) return std::string(unknown_uin);
  return std::string(link->substr(scan::advance_code_points(*link, 0, link_prefix_length)));
}

std::optional<std::string> picture_address(const GumboNode* anchor, std::string_view page) {
  const GumboNode* image = html::first_descendant(anchor, GUMBO_TAG_IMG);
  if (image == nullptr) return std::nullopt;
  const auto src = html::attribute(image, "src");
  if (!src || src->empty()) return std::nullopt;
  // The feed links the middle-sized picture; the small one is what the lists show.
  std::string address(*src);
  replace_all(address, "/m&ek=1&kp=1", "/s&ek=1&kp=1");
  replace_all(address, "!/m/", "!/s/");
  // "//host/path" is read as the browser reads it on the feed page: shown and saved.
  return resolve_against(address, page);
}

}  // namespace

void for_each_feed_item(std::string_view html, const Clock& clock, const Endpoints& endpoints,
                        const std::function<void(FeedItem)>& on_item) {
  // Gumbo reads invalid bytes as U+FFFD too; doing it first keeps every text we store
  // valid whatever gumbo does with attribute values.
  std::string sanitized;
  if (!scan::is_valid_utf8(html)) {
    sanitized = utf8::sanitize(html);
    html = sanitized;
  }
  const html::Document document(html);
  const std::string feed_page = endpoints.feed_page();
  for (const GumboNode* item : html::all_descendants(document.root(), item_query)) {
    FeedItem parsed{std::make_shared<Message>(), std::nullopt, std::nullopt};
    Message& message = *parsed.message;
    auto comment = std::make_shared<Comment>();
    const ItemParts parts = find_parts(item);

    if (parts.author != nullptr) {
      auto user =
          std::make_shared<User>(author_uin(parts.author), html::text_of(parts.author), endpoints);
      comment->user = user;
      message.user = std::move(user);
    }
    if (parts.state != nullptr) message.type = html::text_of(parts.state);
    if (parts.comment != nullptr) {
      if (const GumboNode* time = html::first_descendant(parts.comment, state_query)) {
        comment->time = parse_time_strings(html::text_of(time), clock);
      }
      comment->content = html::text_of(parts.comment);
      message.comment = comment;
    }
    if (parts.time != nullptr) {
      parsed.time_text = no_break_spaces_to_blanks(html::text_of(parts.time));
      // parse_time_strings, with the reading kept: one look at the clock for both.
      const DateTime now = clock.now_local();
      parsed.time = read_time_text(*parsed.time_text, now);
      if (parts.text != nullptr) {
        message.time = parsed.time ? parsed.time->value : now;
        message.time_grain = parsed.time ? grain_of(*parsed.time) : TimeGrain::none;
        message.content = no_break_spaces_to_blanks(html::text_of(parts.text));
      }
    }
    if (parts.picture != nullptr) message.images = picture_address(parts.picture, feed_page);
    on_item(std::move(parsed));
  }
}

std::vector<FeedItem> parse_feed_items(std::string_view html, const Clock& clock,
                                       const Endpoints& endpoints) {
  std::vector<FeedItem> items;
  for_each_feed_item(html, clock, endpoints,
                     [&items](FeedItem item) { items.push_back(std::move(item)); });
  return items;
}

void parse_feed_page(std::string_view html, SessionState& state, const Clock& clock,
                     const Endpoints& endpoints, const MessageAppended& on_appended) {
  for_each_feed_item(html, clock, endpoints, [&](const FeedItem& item) {
    {
      const std::lock_guard lock(state.mutex);
      if (item.message->user) state.friends.push_back(item.message->user);
      state.all_messages.push_back(item.message);
    }
    if (on_appended) on_appended(item.message);
  });
}

}  // namespace loomhaven
