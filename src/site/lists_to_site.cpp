#include "site/lists_to_site.h"

#include "files/picture_name.h"
#include "model/account_files.h"

namespace loomhaven::site {

namespace {

SitePerson person_of(const User& user) {
  return {user.uin, user.username, avatar_file_for(user.uin)};
}

SiteMessage message_of(const Message& m) {
  SiteMessage out;
  out.time = m.time;
  out.time_grain = m.time_grain;
  if (m.user) {
    out.author_uin = m.user->uin;
    out.author_name = m.user->username;
  }
  if (m.content) out.content = *m.content;
  if (m.images) out.picture = picture_file_for(*m.images);
  if (m.comment) {
    out.comment_time = m.comment->time;
    out.comment = m.comment->content.value_or(std::string{});
  }
  return out;
}

void add_list(std::vector<SiteMessage>& to, const std::vector<MessagePtr>& from) {
  to.reserve(from.size());
  for (const MessagePtr& m : from) {
    if (m) to.push_back(message_of(*m));
  }
}

}  // namespace

std::string picture_file_for(std::string_view address) {
  if (!is_remote_picture(address)) return {};
  return std::string{account_files::pictures} + "/" + picture_file_name(address);
}

std::string avatar_file_for(std::string_view uin) {
  // Account numbers are digits; anything else never becomes part of a path.
  if (uin.empty() || uin.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return std::string{account_files::avatars} + "/" + std::string{uin} + ".jpg";
}

SiteInput site_input_from(const StateSnapshot& lists, const sources::SourceLists& owner) {
  SiteInput input;
  input.owner = owner;
  if (lists.now_login_user) input.account = person_of(*lists.now_login_user);
  for (const ResultList* list : message_lists()) {
    add_list(input.messages_of(*list), *list->messages_in(lists));
  }
  for (const UserPtr& user : lists.friends) {
    if (user) input.people.push_back(person_of(*user));
  }
  for (const RankingEntry& entry : lists.most_interactive_user) {
    input.ranking.push_back({{entry.uin, entry.username, avatar_file_for(entry.uin)}, entry.count});
  }
  return input;
}

}  // namespace loomhaven::site
