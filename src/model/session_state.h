// The state that one login's harvest fills and the views and exports read.
// The application owns exactly one; every test makes a fresh one.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "model/records.h"

namespace loomhaven {

struct RankingEntry {
  std::string username;
  std::string uin;
  int count = 0;

  bool operator==(const RankingEntry&) const = default;
};

// The result lists and the ranking: what a harvest fills and the views and exports read.
// The records themselves are shared, so a copy of the lists copies pointers only.
struct Lists {
  std::vector<MessagePtr> all_messages;
  std::vector<MessagePtr> user_says;
  std::vector<MessagePtr> leaves;
  std::vector<MessagePtr> forward;
  std::vector<MessagePtr> other;
  std::vector<UserPtr> friends;
  std::vector<RankingEntry> most_interactive_user;
};

// What a reader on another thread may look at while a harvest writes: the lists and the
// login's two values, copied under the state's lock.
struct StateSnapshot : Lists {
  UserPtr now_login_user;
  std::string save_path;
};

// The lists are the state's own members (state.all_messages, ...); the lock guards them
// and the two values below, but not is_stop.
class SessionState : public Lists {
 public:
  // The harvest holds it while it changes a list; readers on other threads take a
  // snapshot under it.
  mutable std::mutex mutex;

  UserPtr now_login_user;
  std::string save_path;

  // Raised when the service refuses too often; only ever goes from false to true.
  std::atomic<bool> is_stop{false};

  // Empties the six lists and the ranking under the lock; leaves now_login_user,
  // save_path and is_stop alone.
  void reset_save_content();

  StateSnapshot snapshot() const;

  // Locked accessors for the two single values that cross threads.
  UserPtr login_user() const;
  void set_login_user(UserPtr user);
  std::string output_folder() const;
  void set_output_folder(std::string path);
};

}  // namespace loomhaven
