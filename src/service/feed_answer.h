// What the feed's answer says about itself before its items: its code. A login that has
// expired still gets status 200 and "utf-8", with the logged-out code and no items, which
// would otherwise read as the end of the feed.
#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

namespace loomhaven {

// The code the service answers a caller whose login is missing or expired with. The
// service double answers with the same number.
inline constexpr long long logged_out_code = -3000;

// The login that the requests send is no longer accepted: a new QR login is needed.
class LoginExpired : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The "code" of the answer's outer object, with its key quoted or not, among the plain
// values that come before the first nested one ("data"); nothing when the text has none
// there. The items' HTML, which stands further on, is never read.
std::optional<long long> feed_answer_code(std::string_view text);

// The answer is the one a logged-out caller gets.
bool is_logged_out_answer(std::string_view text);

}  // namespace loomhaven
