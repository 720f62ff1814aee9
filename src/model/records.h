// The three records everything else passes around. Records are shared, never copied,
// between the result lists: a change made through one list shows in the others.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/date_time.h"
#include "model/endpoints.h"
#include "model/time_grain.h"

namespace loomhaven {

struct User {
  std::string uin;
  std::string avatar_url;
  std::string username;
  std::string link;

  User(std::string uin_text, std::string name,
       const Endpoints& endpoints = Endpoints::from_build());
  User(std::int64_t uin_number, std::string name,
       const Endpoints& endpoints = Endpoints::from_build());
};

struct Comment {
  std::shared_ptr<User> user;
  std::optional<DateTime> time;
  std::optional<std::string> content;
};

struct Message {
  std::shared_ptr<User> user;
  std::optional<std::string> type;
  std::optional<DateTime> time;
  // How much of `time` the printed text told; a time set without one counts as unread.
  TimeGrain time_grain = TimeGrain::none;
  std::optional<std::string> content;
  std::optional<std::string> images;
  std::shared_ptr<Comment> comment;
};

using UserPtr = std::shared_ptr<User>;
using CommentPtr = std::shared_ptr<Comment>;
using MessagePtr = std::shared_ptr<Message>;

// A picture address that may be shown, copied, saved or fetched: http or https only, so
// that a local path in a feed value never reaches the file system. Any other value is
// kept as text.
bool is_remote_picture(std::string_view address);

// A copy of a message with its own author and comment records (the HTML export changes
// its copy, never the live records).
Message deep_copy(const Message& message);

}  // namespace loomhaven
