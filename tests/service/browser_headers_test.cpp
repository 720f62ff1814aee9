/*
 * Checks two string hashes, the stripping of "o" and zeros from a cookie value, and the ordered
 * header list built from a set of endpoints. The hashes are held to worked numbers and, for long
 * input, to a separate computation that reduces at every step. The tests share no state, so their
 * order does not matter.
 */
#include "service/browser_headers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/utf8.h"

namespace loomhaven {
namespace {

// The hash taken modulo 2^31 at every step: an independent way to the same low 31 bits.
std::uint32_t reference_hash(std::uint64_t start, const std::u32string& text) {
  std::uint64_t t = start % 0x80000000u;
  // Before the reduction the value stays below 33 * 2^31 plus one code point, far inside 64 bits,
  // so nothing wraps here.
  for (const char32_t c : text) t = (33 * t + c) % 0x80000000u;
  return static_cast<std::uint32_t>(t);
}

TEST(Tokens, WorkedExamples) {
  EXPECT_EQ(bkn(""), 5381u);
  EXPECT_EQ(ptqrToken(""), 0u);
  // From 5381, each step multiplies by 33 and adds the character: 177670, 5863208, 193485963. The
  // other hash starts at 0: 97, 3299, 108966.
  EXPECT_EQ(bkn("abc"), 193485963u);
  EXPECT_EQ(ptqrToken("abc"), 108966u);
}

TEST(Tokens, CountCodePointsNotBytes) {
  // "é" is one code point (233) but two bytes in UTF-8.
  EXPECT_EQ(bkn("\xC3\xA9"), 5381u * 33u + 233u);
  EXPECT_EQ(ptqrToken("中"), 0x4E2Du);
}

TEST(Tokens, LongTextsStayWithin31BitsAndMatchUnboundedArithmetic) {
  std::u32string text;
  // Every third character is the highest code point, four bytes in UTF-8, so byte-wise hashing or
  // a missing mask would show.
  for (int i = 0; i < 5000; ++i)
    text += static_cast<char32_t>(i % 3 == 0 ? 0x10FFFF : 'a' + i % 26);
  const std::string utf8_text = utf8::encode(text);
  EXPECT_EQ(bkn(utf8_text), reference_hash(5381, text));
  EXPECT_EQ(ptqrToken(utf8_text), reference_hash(0, text));
  EXPECT_LE(bkn(utf8_text), 2147483647u);
  EXPECT_LE(ptqrToken(utf8_text), 2147483647u);
}

TEST(UinNormalisation, DropsEveryLowerCaseOWithItsZeros) {
  const struct {
    const char* cookie;
    const char* number;
  } cases[] = {
      {"o0000012345", "12345"}, {"o0100", "100"}, {"12345", "12345"},
      {"O012345", "O012345"},   {"o0", ""},       {"", ""},
      {"1o002o3", "123"},       {"oo05", "5"},
  };
  // In "1o002o3" the runs "o00" and "o" go, leaving "123"; zeros not directly after an "o" stay,
  // and a capital O is left alone.
  for (const auto& c : cases) EXPECT_EQ(normalise_uin(c.cookie), c.number) << c.cookie;
}

TEST(BrowserHeaders, FourteenInOrderWithTheFeedHostAsAuthority) {
  const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:4567");
  const HeaderList headers = browser_headers(endpoints);
  ASSERT_EQ(headers.size(), 14u);
  const char* names[] = {"authority",
                         "accept",
                         "accept-language",
                         "cache-control",
                         "pragma",
                         "sec-ch-ua",
                         "sec-ch-ua-mobile",
                         "sec-ch-ua-platform",
                         "sec-fetch-dest",
                         "sec-fetch-mode",
                         "sec-fetch-site",
                         "sec-fetch-user",
                         "upgrade-insecure-requests",
                         "user-agent"};
  for (std::size_t i = 0; i < headers.size(); ++i) EXPECT_EQ(headers[i].first, names[i]);
  // The authority is host and port without the scheme.
  EXPECT_EQ(headers[0].second, "127.0.0.1:4567");
  EXPECT_EQ(headers[5].second,
            "\"Not A(Brand\";v=\"99\", \"Microsoft Edge\";v=\"121\", \"Chromium\";v=\"121\"");
  EXPECT_EQ(headers[7].second, "\"Windows\"");
  EXPECT_EQ(headers[1].second,
            "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,"
            "image/apng,*/*;q=0.8,application/signed-exchange;v=b3;q=0.7");
  EXPECT_EQ(headers[13].second,
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/122.0.0.0 Safari/537.36 Edg/122.0.0.0");
}

}  // namespace
}  // namespace loomhaven
