// Secrets in memory (the login's cookies): copies wiped when they are done with, and a
// process that holds a login never written to a core dump, as password managers do.
#pragma once

#include <string>

namespace loomhaven {

// Overwrites every byte the string holds, up to its capacity, and empties it; the buffer
// stays with the string.
void wipe(std::string& secret) noexcept;

// From now on this process writes no core dump and cannot be attached to by another
// process of the same user. Called once a login is held; it stays so for the rest of the
// process, since freed memory may still hold copies. Nothing on systems without it.
void keep_out_of_core_dumps() noexcept;

// Wipes a string when the scope that made it ends, however it ends.
class WipedOnExit {
 public:
  explicit WipedOnExit(std::string& secret) : secret_(secret) {}
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;
  ~WipedOnExit() { wipe(secret_); }

 private:
  std::string& secret_;
};

}  // namespace loomhaven
