/*
 * Guards the session's lists, login user and output folder with one mutex, taken by each method
 * here. Values are handed out as copies.
 */
#include "model/session_state.h"

#include <utility>

namespace loomhaven {

void SessionState::reset_save_content() {
  const std::lock_guard lock(mutex);
  // Assigns only the Lists base part, so the login user and the output folder survive the reset.
  static_cast<Lists&>(*this) = Lists{};
}

StateSnapshot SessionState::snapshot() const {
  const std::lock_guard lock(mutex);
  // One lock covers all three parts, so they belong to the same moment.
  return StateSnapshot{{static_cast<const Lists&>(*this)}, now_login_user, save_path};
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
