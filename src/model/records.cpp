/*
 * Builds users with their derived addresses, screens picture addresses and copies messages
 * together with the records they point to.
 */
#include "model/records.h"

#include <utility>

namespace loomhaven {

// The addresses read the member uin, not the moved-from parameter; this works because uin is
// declared first and so initialised first.
User::User(std::string uin_text, std::string name, const Endpoints& endpoints)
    : uin(std::move(uin_text)),
      avatar_url(endpoints.avatar_url(uin)),
      username(std::move(name)),
      link(endpoints.space_link(uin)) {}

User::User(std::int64_t uin_number, std::string name, const Endpoints& endpoints)
    : User(std::to_string(uin_number), std::move(name), endpoints) {}

bool is_remote_picture(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

Message deep_copy(const Message& message) {
  // This copies only the pointers; the steps below replace them with records of the copy's own.
  Message copy = message;
  if (message.user) copy.user = std::make_shared<User>(*message.user);
  if (message.comment) {
    copy.comment = std::make_shared<Comment>(*message.comment);
    // The comment's author is the message's author; keep that sharing inside the copy.
    if (message.comment->user == message.user) {
      // A change to the author in the copy must show in its comment too.
      copy.comment->user = copy.user;
    } else if (message.comment->user) {
      copy.comment->user = std::make_shared<User>(*message.comment->user);
    }
  }
  return copy;
}

}  // namespace loomhaven
