// The end of a harvest: ranks the people, removes duplicate people and messages,
// orders the messages newest first and sorts them into the four category lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/session_state.h"
#include "model/status.h"

namespace loomhaven {

// What the feed prints between a name and the text that follows it: a blank and U+FF1A.
// Post-processing takes it out with the owner's name from the texts of 说说 and 其他.
inline constexpr std::string_view name_separator = " \xEF\xBC\x9A";

// Reports a failure (no logged-in user, for one) on the status line and leaves the
// state as far as it got.
void clean_content(SessionState& state, StatusSink& status);

// `text` without any occurrence of `needle`, taken out left to right without overlaps, as
// post-processing takes the owner's name out of the feed's texts; nothing when there is
// none (so that the common case copies nothing). An empty needle changes nothing.
std::optional<std::string> remove_all(std::string_view text, std::string_view needle);

}  // namespace loomhaven
