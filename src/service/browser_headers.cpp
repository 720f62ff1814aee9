/*
 * Supplies the parts of a request that don't depend on which page is asked for: a header list, two
 * hash tokens and a cleaned account number. Both tokens run through one hash loop and differ only
 * in its start value. The account number is cleaned by a single pass over the cookie text.
 */
#include "service/browser_headers.h"

#include "model/utf8.h"

namespace loomhaven {

namespace {

constexpr std::uint32_t low_31_bits = 0x7FFFFFFFu;

// Wrapping 32-bit arithmetic gives the same low 31 bits as unbounded arithmetic: only
// additions and a left shift are involved.
std::uint32_t times_33_hash(std::uint32_t start, std::string_view text) {
  std::uint32_t t = start;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t code_point = utf8::next(text, pos);
    // Shifting by 5 and adding t is t * 33: from 0, "ab" gives 97, then 97 * 33 + 98 = 3299. A
    // character of several bytes is added once, as its code point.
    t = t + (t << 5) + static_cast<std::uint32_t>(code_point);
  }
  return t & low_31_bits;
}

}  // namespace

HeaderList browser_headers(const Endpoints& endpoints) {
  return {
      {"authority", endpoints.feed_host_name()},
      {"accept",
       "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/"
       "apng,*/*;q=0.8,application/signed-exchange;v=b3;q=0.7"},
      {"accept-language", "zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6"},
      {"cache-control", "no-cache"},
      {"pragma", "no-cache"},
      {"sec-ch-ua", R"("Not A(Brand";v="99", "Microsoft Edge";v="121", "Chromium";v="121")"},
      {"sec-ch-ua-mobile", "?0"},
      {"sec-ch-ua-platform", R"("Windows")"},
      {"sec-fetch-dest", "document"},
      {"sec-fetch-mode", "navigate"},
      {"sec-fetch-site", "none"},
      {"sec-fetch-user", "?1"},
      {"upgrade-insecure-requests", "1"},
      {"user-agent",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/122.0.0.0 Safari/537.36 Edg/122.0.0.0"},
  };
}

std::uint32_t bkn(std::string_view p_skey) { return times_33_hash(5381, p_skey); }

std::uint32_t ptqrToken(std::string_view qrsig) { return times_33_hash(0, qrsig); }

std::string normalise_uin(std::string_view uin_cookie) {
  std::string out;
  out.reserve(uin_cookie.size());
  std::size_t i = 0;
  while (i < uin_cookie.size()) {
    // An 'o' counts anywhere, not just in front, and zeros elsewhere stay: "10o05" becomes "105",
    // while "o000" becomes an empty string.
    if (uin_cookie[i] == 'o') {
      ++i;
      while (i < uin_cookie.size() && uin_cookie[i] == '0') ++i;
    } else {
      out.push_back(uin_cookie[i++]);
    }
  }
  return out;
}

}  // namespace loomhaven
