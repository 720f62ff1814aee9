// Feeds arbitrary bytes to the profile answer's reader: a failure may only ever come out
// as an exception the after-login sequence catches, never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "service/profile_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)loomhaven::unwrap_profile_text(body);
  try {
    (void)loomhaven::read_profile_answer(body);
  } catch (const std::exception&) {
    // Reported as "登录过程问题：…" by the caller.
  }
  return 0;
}
