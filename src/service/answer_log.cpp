#include "service/answer_log.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "service/url_encoding.h"

namespace loomhaven {

namespace {

// The query keys that carry the login or stand for it. The feed asks with "g_tk" (twice);
// the others are the service's other names for the same kind of value.
constexpr std::array<std::string_view, 7> token_keys = {
    "g_tk", "bkn", "qzonetoken", "p_skey", "skey", "ptsigx", "qrsig",
};

bool is_token(std::string_view key) {
  return std::find(token_keys.begin(), token_keys.end(), key) != token_keys.end();
}

}  // namespace

std::string stored_address(const HttpRequest& request) {
  QueryList kept;
  for (const auto& pair : request.query) {
    if (!is_token(pair.first)) kept.push_back(pair);
  }
  // A query written into the url by the caller is not looked into: the service's
  // requests pass theirs as pairs, and the url alone holds no token.
  return with_query(request.url, kept);
}

}  // namespace loomhaven
