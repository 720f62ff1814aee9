#include "sources/guestbook/guestbook_page.h"

#include "sources/json_values.h"
#include "sources/service_text.h"
#include "sources/service_time.h"

namespace loomhaven::sources {

namespace {

std::int64_t time_of(const nlohmann::json& row, std::string_view key) {
  if (const auto unix = number_at(row, key)) return *unix;
  return unix_seconds_of_service_text(text_at(row, key)).value_or(0);
}

std::optional<GuestbookMessage> message_of(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  GuestbookMessage message;
  message.id = text_at(row, "id");
  if (message.id.empty()) return std::nullopt;
  message.uin = text_at(row, "uin");
  message.name = text_at(row, "nickname");
  message.time = time_of(row, "pubtime");
  const std::string plain = text_at(row, "ubbContent");
  message.content =
      plain_mentions(plain.empty() ? plain_from_html(text_at(row, "htmlContent")) : plain);
  message.is_private = number_or_zero(row, "secret") == 1;
  if (const nlohmann::json* replies = array_at(row, "replyList")) {
    for (const nlohmann::json& reply : *replies) {
      if (!reply.is_object()) continue;
      message.replies.push_back(GuestbookReply{text_at(reply, "uin"), text_at(reply, "nick"),
                                               time_of(reply, "time"),
                                               plain_mentions(text_at(reply, "content"))});
    }
  }
  return message;
}

}  // namespace

GuestbookPage read_guestbook_page(std::string_view text) {
  GuestbookPage page;
  const nlohmann::json root = parse_list_answer(text);
  const nlohmann::json* data = member(root, "data");
  page.head = read_list_head(root, data != nullptr ? *data : root);
  if (page.head.kind != ListAnswerKind::rows || data == nullptr) return page;
  if (const nlohmann::json* rows = array_at(*data, "commentList")) {
    page.rows = rows->size();
    for (const nlohmann::json& row : *rows) {
      if (auto message = message_of(row)) page.messages.push_back(std::move(*message));
    }
  }
  return page;
}

}  // namespace loomhaven::sources
