// The login in memory: a wiped string leaves nothing of it in its buffer, and a process
// that holds a login writes no core dump.
#include "model/secret_memory.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdlib>

#include "model/page_session.h"

namespace loomhaven {
namespace {

TEST(SecretMemory, AWipedStringLeavesOnlyZerosInItsBuffer) {
  std::string secret(64, 'k');
  secret = "shorter-value";  // what the longer value left past the end is wiped too
  const char* buffer = secret.data();
  const std::size_t capacity = secret.capacity();
  wipe(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), buffer) << "the buffer must stay with the string to be checked";
  EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == '\0'; }));
}

// In a child process of its own: the flag stays for the rest of the process.
TEST(SecretMemory, HoldingALoginTurnsCoreDumpsOff) {
  EXPECT_EXIT(
      {
        PageSession session;
        const bool dumpable_before = ::prctl(PR_GET_DUMPABLE) == 1;
        session.store_user_cookies_once({{"uin", "o1"}, {"p_skey", "k"}});
        std::exit(dumpable_before && ::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace loomhaven
