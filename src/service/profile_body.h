// Reads the profile endpoint's answer: GBK text holding a JSON object, possibly wrapped
// as "_Callback(" ... ");".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loomhaven {

// The JSON text inside the answer: white space trimmed, then any run of the characters
// of "_Callback(" taken from the start and of ")" / ";" from the end.
std::string unwrap_profile_text(std::string_view text);

// What the answer says. `nick` is empty when the JSON lacks "data" or "nick", with
// `missing` naming the failure: the caller shows the avatar before it reports that. `code`
// is the answer's "code" when it holds a whole number (0 for an answer served; a logged-out
// caller gets another and no "data").
struct ProfileAnswer {
  std::optional<std::string> nick;
  std::string missing;
  std::optional<long long> code;
};

// Throws std::runtime_error for a body that is not GBK or not JSON.
ProfileAnswer read_profile_answer(std::string_view gbk_body);

}  // namespace loomhaven
