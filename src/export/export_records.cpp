/*
 * Gathers what the writers share: a target taken from live state or a snapshot, the file path
 * built from it, author fields, a size estimate for the text and the conversion of line endings.
 */
#include "export/export_records.h"

namespace loomhaven {

ExportTarget export_target(const SessionState& state, std::string title) {
  ExportTarget target;
  // Held until the return, so that the folder and the login belong to the same moment; without a
  // login `uin` stays empty.
  const std::lock_guard lock(state.mutex);
  target.save_path = state.save_path;
  if (state.now_login_user) target.uin = state.now_login_user->uin;
  target.title = std::move(title);
  return target;
}

ExportTarget export_target(const StateSnapshot& snapshot, std::string title) {
  ExportTarget target;
  target.save_path = snapshot.save_path;
  if (snapshot.now_login_user) target.uin = snapshot.now_login_user->uin;
  target.title = std::move(title);
  return target;
}

// With folder "/out", uin "42", title "Likes" and ext "json" this gives "/out/42_Likes_data.json".
std::string export_path(const ExportTarget& target, std::string_view ext) {
  std::string path = target.save_path;
  path += '/';
  path += target.uin;
  path += '_';
  path += target.title;
  path += "_data.";
  path += ext;
  return path;
}

AuthorFields author_of(const Message& message) {
  // The views borrow from the message's user and are valid only while that user's strings live
  // unchanged.
  if (!message.user) return {};
  return {message.user->uin, message.user->username, message.user->avatar_url};
}

std::size_t text_room(const std::vector<ListRecord>& records, std::size_t per_record) {
  constexpr std::size_t time_text = 26;
  std::size_t values = 0;
  const auto size = [](const std::optional<std::string>& v) { return v ? v->size() : 0; };
  for (const auto& record : records) {
    if (const auto* u = std::get_if<UserPtr>(&record); u != nullptr && *u) {
      const User& user = **u;
      values += user.uin.size() + user.username.size() + user.avatar_url.size() + user.link.size();
    } else if (const auto* m = std::get_if<MessagePtr>(&record); m != nullptr && *m) {
      const Message& message = **m;
      const AuthorFields author = author_of(message);
      values += author.uin.size() + author.username.size() + author.avatar_url.size() + time_text +
                size(message.content) + size(message.images) +
                (message.comment ? size(message.comment->content) : 0);
    }
  }
  // Two records with 300 bytes of values and 100 bytes of layout each reserve 600 + 200 + 4096 =
  // 4896 bytes; null records still count for layout.
  return 2 * values + per_record * records.size() + 4096;
}

std::string with_eol(std::string text, std::string_view eol) {
  if (eol == "\n") return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') {
      out += eol;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace loomhaven
