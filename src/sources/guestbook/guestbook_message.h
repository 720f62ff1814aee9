// One message of the owner's guestbook as the service gives it: its own id, the writer,
// the time (Unix seconds), the text made plain, whether only the owner sees it, and the
// owner's replies under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loomhaven::sources {

struct GuestbookReply {
  std::string uin;
  std::string name;
  std::int64_t time = 0;
  std::string content;
};

struct GuestbookMessage {
  std::string id;
  std::string uin;
  std::string name;
  std::int64_t time = 0;
  std::string content;
  bool is_private = false;
  std::vector<GuestbookReply> replies;
};

}  // namespace loomhaven::sources
