// A parsed feed item as the archive stores it: the value of each column of its record. The
// page commit writes these, and reading a kept answer again writes them the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/message_identity.h"
#include "harvest/feed_parser.h"

namespace loomhaven::sqlite {
class Statement;
}

namespace loomhaven {

struct MessageFields {
  std::int64_t identity = 0;
  std::optional<std::string> author_uin;
  std::optional<std::string> author_name;
  std::optional<std::string> type;
  // The printed time, what it reads as and the span of true times it allows.
  std::optional<std::string> time_text;
  std::optional<std::int64_t> time_us;
  std::optional<TimeSpan> span;
  std::optional<std::string> content;
  std::optional<std::string> images;
  bool has_comment = false;
  std::optional<std::int64_t> comment_time_us;
  std::optional<std::string> comment_content;

  bool operator==(const MessageFields&) const = default;
};

MessageFields message_fields(const FeedItem& item);

// The columns of a message record that hold its fields, in the order in which the two
// functions below bind and read them: 13 columns.
inline constexpr std::string_view message_field_columns =
    "identity, author_uin, author_name, type, time_text, time_us, time_low, time_high, "
    "content, images, has_comment, comment_time_us, comment_content";

// Binds the fields to the parameters first, first + 1, ... (as many as the columns).
void bind_message_fields(sqlite::Statement& statement, int first, const MessageFields& fields);

// The fields of a row whose columns `first`, first + 1, ... are message_field_columns.
MessageFields read_message_fields(const sqlite::Statement& row, int first);

// A newer fetch's time replaces the one held unless it says less: an absolute time never
// turns relative again, so the narrower span is the better one, and of two alike the
// newer wins.
bool replaces_held_time(const std::optional<TimeSpan>& fetched,
                        const std::optional<TimeSpan>& held);

}  // namespace loomhaven
