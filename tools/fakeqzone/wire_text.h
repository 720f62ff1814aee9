// Small text helpers of the service double: the service's two tokens and account-number
// form, query and cookie parsing, and GBK encoding. Kept apart from the client's own
// code on purpose, so that the double checks the client instead of agreeing with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fakeqzone {

std::uint32_t bkn(std::string_view p_skey);
std::uint32_t ptqr_token(std::string_view qrsig);
// "o0000012345" -> "12345": every "o" with the zeros right after it goes.
std::string plain_uin(std::string_view uin_cookie);

std::string percent_decode(std::string_view text);
// Raw "a=1&b=&a=2" -> ordered, decoded pairs; a key may repeat.
std::vector<std::pair<std::string, std::string>> parse_query(std::string_view raw);
// The value of the first pair with that key, or nullptr.
const std::string* find_value(const std::vector<std::pair<std::string, std::string>>& pairs,
                              std::string_view key);
// "a=b; c=d" -> {a: b, c: d}.
std::map<std::string, std::string> parse_cookie_header(std::string_view header);

// UTF-8 to GBK; a character GBK cannot hold becomes "?".
std::string to_gbk(std::string_view utf8_text);

}  // namespace fakeqzone
