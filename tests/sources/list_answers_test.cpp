// The pieces every list of the owner's reads its answers with: the script wrapper, the
// answer's code and count, the service's times and its texts made plain.
#include <gtest/gtest.h>

#include "sources/jsonp.h"
#include "sources/list_answer.h"
#include "sources/service_text.h"
#include "sources/service_time.h"

namespace loomhaven::sources {
namespace {

// The whole text must be one call of a plainly named function with an object as its argument, or
// the bare object. Space, a byte order mark and a closing semicolon are passed over; an array, a
// statement before the call or a missing bracket gives nothing.
TEST(JsonpObject, TakesTheObjectOutOfAnyCallbackOrNone) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"_preloadCallback({\"code\":0});", "{\"code\":0}"},
      {"_Callback({\"a\":1})", "{\"a\":1}"},
      {"  \n_Callback( {\"a\":1} ) ;\n", "{\"a\":1}"},
      {"\xEF\xBB\xBF_Callback({})", "{}"},
      {"{\"bare\":true}", "{\"bare\":true}"},
      {"", std::nullopt},
      {"<html>busy</html>", std::nullopt},
      {"_Callback([1,2])", std::nullopt},
      {"alert(1);_Callback({})", std::nullopt},
      {"_Callback({\"a\":1}", std::nullopt},
      {"(function(){})({})", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const auto found = jsonp_object(text);
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, expected)
        << text;
  }
}

// A missing or fractional code makes the answer unreadable even where a total is present, and an
// error code is sorted by its number, not its message. Code and total may also come as text, so
// "96" reads as 96.
TEST(ListAnswerHead, TheCodeSaysWhatTheAnswerIs) {
  struct Case {
    std::string text;
    ListAnswerKind kind;
    std::optional<std::int64_t> total;
  };
  const std::vector<Case> cases = {
      {R"(_Callback({"code":0,"total":96,"msglist":[]}))", ListAnswerKind::rows, 96},
      {R"(_Callback({"code":"0","total":"96"}))", ListAnswerKind::rows, 96},
      {R"(_Callback({"code":-3000,"message":"请先登录"}))", ListAnswerKind::logged_out, {}},
      {R"(_Callback({"code":-10000,"message":"使用人数过多，请稍后再试"}))",
       ListAnswerKind::busy,
       {}},
      {R"(_Callback({"code":-10031,"message":"对不起,您没有权限"}))",
       ListAnswerKind::no_permission,
       {}},
      {R"(_Callback({"code":-4009}))", ListAnswerKind::no_permission, {}},
      {R"(_Callback({"code":-1,"message":"系统繁忙"}))", ListAnswerKind::other_error, {}},
      {R"(_Callback({"total":3}))", ListAnswerKind::unreadable, {}},
      {"not json at all", ListAnswerKind::unreadable, {}},
      {R"(_Callback({"code":0.5}))", ListAnswerKind::unreadable, {}},
  };
  for (const Case& c : cases) {
    const auto root = parse_list_answer(c.text);
    const ListAnswerHead head = read_list_head(root, root);
    EXPECT_EQ(head.kind, c.kind) << c.text;
    EXPECT_EQ(head.total, c.total) << c.text;
  }
  // An object without a callback is accepted here too; code_text joins its code and message with a
  // space.
  const auto root = parse_list_answer(R"({"code":-10031,"message":"没有权限"})");
  EXPECT_EQ(code_text(read_list_head(root, root)), "-10031 没有权限");
}

TEST(ServiceTime, IsTheServicesWallClockAtUtcPlusEight) {
  // 2024-05-01 00:30:00 UTC is 08:30 at the service, whatever this computer's zone.
  EXPECT_EQ(service_time(1714523400)->to_text(), "2024-05-01 08:30:00");
  // Just before midnight UTC is the next day there.
  EXPECT_EQ(service_time(1704067199)->to_text(), "2024-01-01 07:59:59");
  // Zero is a real time, the epoch itself, and must not be taken for a missing one.
  EXPECT_EQ(service_time(0)->to_text(), "1970-01-01 08:00:00");
  EXPECT_FALSE(service_time(-1).has_value());
  // This many seconds would fall beyond the year 14000; the result is empty, so no five-digit year
  // comes out.
  EXPECT_FALSE(service_time(400000000000).has_value());

  EXPECT_EQ(unix_seconds_of_service_text("2024-05-01 08:30:00"), 1714523400);
  // Seconds may be left out and then count as zero; the cases below show that nothing else may be
  // missing or follow.
  EXPECT_EQ(unix_seconds_of_service_text("2024-05-01 08:30"), 1714523400);
  for (const char* bad : {"", "2024-05-01", "2024-13-01 08:30:00", "2024-05-01T08:30:00",
                          "2024-05-01 08:30:00 ", "二〇二四-05-01 08:30:00"}) {
    EXPECT_FALSE(unix_seconds_of_service_text(bad).has_value()) << bad;
  }
  const DateTime leap{2024, 2, 29, 23, 59, 59};
  EXPECT_EQ(service_time(unix_seconds_of_service_time(leap)), leap);
}

// The nickname ends at the who field or the closing brace, not at the first comma. Without a
// nickname the number stands in, and a mention that has neither or is never closed stays as it
// was.
TEST(ServiceText, MentionsReadAsTheirNicknames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"@{uin:12345,nick:小明,who:1,auto:1} 你好", "@小明 你好"},
      {"谢谢@{uin:1,nick:A,who:1}和@{uin:2,nick:B}", "谢谢@A和@B"},
      // A nickname with a comma in it stays whole.
      {"@{uin:3,nick:一,二,who:1}!", "@一,二!"},
      {"@{uin:4,who:1}", "@4"},
      {"@{nothing here}", "@{nothing here}"},
      {"@{uin:5,nick:C", "@{uin:5,nick:C"},
      {"[em]e100[/em] 表情照旧", "[em]e100[/em] 表情照旧"},
      {"<b>not markup</b>", "<b>not markup</b>"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(plain_mentions(text), plain) << text;
}

// A br in upper or lower case and a closing p or div become line breaks; other tags vanish with
// their attributes. Entities are decoded without reading the result as tags again, so an escaped
// script tag ends as visible text. Unknown names, zero, the surrogate D800 and an unclosed tag
// stay as written.
TEST(ServiceText, HtmlBecomesItsText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"第一行<br>第二行<br/>第三行<BR />", "第一行\n第二行\n第三行\n"},
      {"<p>段一</p><div>段二</div>", "段一\n段二\n"},
      {"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39; &#x4E2D;",
       "<script>alert(1)</script> & \"q\" 'a' 中"},
      {"<img src=\"x\" onerror=\"y\">图<a href=\"https://x\">链接</a>", "图链接"},
      {"a &unknown; b &#0; c &#xD800; d &", "a &unknown; b &#0; c &#xD800; d &"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"unclosed <b tag", "unclosed <b tag"},
  };
  for (const auto& [html, text] : cases) EXPECT_EQ(plain_from_html(html), text) << html;
}

}  // namespace
}  // namespace loomhaven::sources
