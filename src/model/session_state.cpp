#include "model/session_state.h"

#include <utility>

namespace loomhaven {

void SessionState::reset_save_content() {
  const std::lock_guard lock(mutex);
  all_messages.clear();
  user_says.clear();
  forward.clear();
  leaves.clear();
  other.clear();
  friends.clear();
  most_interactive_user.clear();
}

StateSnapshot SessionState::snapshot() const {
  const std::lock_guard lock(mutex);
  return StateSnapshot{all_messages, user_says, leaves,    forward,        other,
                       friends,      most_interactive_user, now_login_user, save_path};
}

UserPtr SessionState::login_user() const {
  const std::lock_guard lock(mutex);
  return now_login_user;
}

void SessionState::set_login_user(UserPtr user) {
  const std::lock_guard lock(mutex);
  now_login_user = std::move(user);
}

std::string SessionState::output_folder() const {
  const std::lock_guard lock(mutex);
  return save_path;
}

void SessionState::set_output_folder(std::string path) {
  const std::lock_guard lock(mutex);
  save_path = std::move(path);
}

}  // namespace loomhaven
