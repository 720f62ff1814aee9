#include "model/secret_memory.h"

#include <cstring>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace loomhaven {

void wipe(std::string& secret) noexcept {
  // Growing to the capacity never reallocates, and makes the whole buffer ours to clear,
  // whatever an earlier, longer value left in it.
  secret.resize(secret.capacity());
  ::explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

void keep_out_of_core_dumps() noexcept {
#if defined(__linux__)
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace loomhaven
