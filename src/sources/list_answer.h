// What an answer of one of the owner's lists says about itself, whichever list it is: its
// code, the service's count of the list, and what the code means for the harvest. Errors
// come with status 200; only the code tells them apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace loomhaven::sources {

enum class ListAnswerKind {
  rows,           // code 0: the rows of the page (none past the end)
  logged_out,     // -3000: the login is no longer accepted
  busy,           // -10000 "使用人数过多，请稍后再试": a refusal, to be waited out
  no_permission,  // -10031, -4009: this list is not open to the caller
  other_error,    // any other code
  unreadable,     // no JSON object, or one without a code
};

// The codes the service answers with.
inline constexpr std::int64_t logged_out_list_code = -3000;
inline constexpr std::int64_t busy_list_code = -10000;
inline constexpr std::int64_t no_permission_list_codes[] = {-10031, -4009};

struct ListAnswerHead {
  ListAnswerKind kind = ListAnswerKind::unreadable;
  std::int64_t code = 0;
  std::int64_t subcode = 0;
  // The service's own words ("使用人数过多，请稍后再试"), for reports.
  std::string message;
  // The service's count of the whole list, when it says one.
  std::optional<std::int64_t> total;
};

// The head of an answer whose outer object is `root`; the count is read from
// `count_holder` (the outer object, or "data" where the list keeps it).
ListAnswerHead read_list_head(const nlohmann::json& root, const nlohmann::json& count_holder);

// The outer object of an answer's text (the script wrapper taken off); null for an answer
// that is not one.
nlohmann::json parse_list_answer(std::string_view text);

// "{code} {message}" as a report shows it: "-10031 没有权限".
std::string code_text(const ListAnswerHead& head);

}  // namespace loomhaven::sources
