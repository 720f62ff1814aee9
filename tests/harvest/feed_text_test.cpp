#include <gtest/gtest.h>

#include <string>

#include "harvest/feed_text.h"

namespace loomhaven {
namespace {

// 37 code points: what the reduction always cuts off the end of a body.
const std::string tail37(37, 't');
// 37 code points of three bytes each: the cut counts code points, not bytes.
std::string wide_tail37() {
  std::string tail;
  for (int i = 0; i < 37; ++i) tail += "尾";
  return tail;
}

TEST(ExtractStringBetween, SlicesFromTheMarkerToThirtySevenCodePointsBeforeTheEnd) {
  struct Case {
    const char* name;
    std::string source;
    std::string start;
    std::string expected;
  } cases[] = {
      {"marker found", "junk html:'ITEM" + tail37, "html:'", "ITEM"},
      {"only the first marker counts", "html:'A html:'B" + tail37, "html:'", "A html:'B"},
      {"missing marker starts at its length minus one", "0123456789" + tail37, "html:'", "56789"},
      {"missing marker counted in code points", "0123456789" + tail37, "标记", "123456789"},
      {"start counted in code points", "项目项目" + tail37, "标记标", "项目"},
      {"tail counted in code points", "html:'ITEM" + wide_tail37(), "html:'", "ITEM"},
      {"37 code points or fewer give nothing", tail37, "html:'", ""},
      {"short body", "html:'x", "html:'", ""},
      {"marker inside the tail", "abc" + std::string("html:'") + std::string(31, 't'), "html:'",
       ""},
      {"start exactly at the cut", "html:'" + tail37, "html:'", ""},
      {"empty marker", "ab" + tail37, "", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extract_string_between(c.source, c.start, "',opuin"), c.expected) << c.name;
  }
}

TEST(ExtractStringBetween, EndMarkerDoesNotBoundTheSlice) {
  const std::string body =
      "{html:'<li>one</li>',opuin:'1'},{html:'<li>two</li>',opuin:'2'}" + tail37;
  EXPECT_EQ(extract_string_between(body, "html:'", "',opuin"),
            "<li>one</li>',opuin:'1'},{html:'<li>two</li>',opuin:'2'}");
}

TEST(ExtractStringBetween, InvalidBytesBecomeReplacementCharacters) {
  const std::string body = std::string("html:'a\xFF") + "b" + tail37;
  EXPECT_EQ(extract_string_between(body, "html:'", "x"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(ReplaceMultipleSpaces, EveryWhiteSpaceRunBecomesOneBlank) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"a \t\n\v\f\rb", "a b"},
      {"a\x1C\x1D\x1E\x1F"
       "b",
       "a b"},
      {"a\xC2\x85\xC2\xA0"
       "b",
       "a b"},  // U+0085, U+00A0
      {"a\xE3\x80\x80"
       "b",
       "a b"},  // U+3000
      {"a\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A"
       "b",
       "a b"},  // U+1680, U+2000, U+200A
      {"a\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F"
       "b",
       "a b"},  // U+2028 U+2029 U+202F U+205F
      {"a\xE2\x80\x8B"
       "b",
       "a\xE2\x80\x8B"
       "b"},  // U+200B is not white space
      {"a\xE2\x80\x8C\xE2\x81\xA0"
       "b",
       "a\xE2\x80\x8C\xE2\x81\xA0"
       "b"},  // U+200C, U+2060 neither
      {"  lead and trail  ", " lead and trail "},
      {"中 \t 文", "中 文"},
      {"", ""},
      {"a\xC2"
       "b",
       "a\xEF\xBF\xBD"
       "b"},  // a truncated sequence is U+FFFD, not a space
      {"\xE2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replace_multiple_spaces(c.input), c.expected) << c.input;
  }
}

// A body in the service's shape around the text under test, so that the cut keeps it.
std::string body_around(const std::string& html) { return "_Callback({html:'" + html + tail37; }

TEST(ProcessOldHtml, DecodesCutsCollapsesAndDropsBackslashes) {
  struct Case {
    const char* name;
    std::string html;
    std::string expected;
  } cases[] = {
      {"escapes make tags", R"(\x3Cp\x3Ehi\x3C/p\x3E)", "<p>hi</p>"},
      {"either case of hex digit", R"(\x3c\x3E\x22\x27)", "<>\"'"},
      {"an escape is a code point, not a byte", R"(\xE4\xe9)", "\xC3\xA4\xC3\xA9"},
      {"decoded backslash starts no new escape", R"(\x5Cx41)", "x41"},
      {"backslash before slash", R"(<\/p>)", "</p>"},
      {"incomplete escapes lose only the backslash", R"(\x4 \xZZ \x)", "x4 xZZ x"},
      {"tab and newline become one blank", "one\t\ntwo", "one two"},
      {"escaped white space is collapsed too", R"(a\x09\x0A\x20b)", "a b"},
      {"a removed backslash still splits a run", "a \\ b", "a  b"},
      {"invalid byte",
       "a\xC0"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"emoji and Chinese pass through", "😀 中文", "😀 中文"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(process_old_html(body_around(c.html)), c.expected) << c.name;
  }
}

TEST(ProcessOldHtml, DecodingHappensBeforeTheCut) {
  // An escape of four bytes is one code point once decoded: the cut at 37 before the
  // end must count the decoded text, or it would keep the escapes' leftovers.
  std::string escaped_tail;
  for (int i = 0; i < 37; ++i) escaped_tail += R"(\x41)";
  EXPECT_EQ(process_old_html("html:'<li>x</li>" + escaped_tail), "<li>x</li>");
  // The start marker itself may arrive escaped.
  EXPECT_EQ(process_old_html(R"(html:\x27<b>)" + tail37), "<b>");
}

TEST(ProcessOldHtml, KeepsEveryItemOfTheBody) {
  const std::string body =
      "_Callback({data:[{html:'\\x3Cli\\x3Efirst\\x3C\\/li\\x3E',opuin:'1'},"
      "{html:'\\x3Cli\\x3Esecond\\x3C\\/li\\x3E',opuin:'2'}]})" +
      tail37;
  const std::string html = process_old_html(body);
  EXPECT_EQ(html, "<li>first</li>',opuin:'1'},{html:'<li>second</li>',opuin:'2'}]})");
}

TEST(ProcessOldHtml, ShortOrMarkerlessBodies) {
  EXPECT_EQ(process_old_html(""), "");
  EXPECT_EQ(process_old_html(std::string(37, 'x')), "");
  // An error page: no marker, so the slice starts at index 5.
  EXPECT_EQ(process_old_html("<html>Error 502</html>" + tail37), ">Error 502</html>");
}

TEST(ProcessOldHtml, HandlesLongInputsInOnePass) {
  // Long runs of white space, backslashes and escapes: no recursion, no blow-up.
  std::string body = "html:'";
  body += std::string(200000, ' ');
  body += std::string(200000, '\\');
  for (int i = 0; i < 50000; ++i) body += R"(\x20)";
  body += "end" + tail37;
  // The backslashes between the two runs go only after the collapse, so two blanks stay.
  EXPECT_EQ(process_old_html(body), "  end");
}

}  // namespace
}  // namespace loomhaven
