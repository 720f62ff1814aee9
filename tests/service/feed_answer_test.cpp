#include "service/feed_answer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "service/feed_fixture.h"

namespace loomhaven {
namespace {

std::string feed_page_file() {
  std::ifstream in(std::string{LOOMHAVEN_TEST_DATA} + "/feed/feed_page.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The code is read from the answer's head only: quoted keys (as the service writes them)
// and bare ones (as its script form allows) alike, never from a key that only ends in
// "code", a value further on, or the items' HTML.
TEST(FeedAnswer, ReadsTheCodeOfTheAnswersOuterObject) {
  const struct {
    const char* name;
    std::string text;
    std::optional<long long> code;
  } cases[] = {
      {"a served page, quoted keys", feed_page_file(), 0},
      {"a served page, bare keys", testing::feed_body(0, 3), 0},
      {"logged out",
       R"(_Callback({code:-3000,subcode:-4001,message:"请先登录空间",default:0,data:{}});)", -3000},
      {"logged out, quoted and spaced", "\n _Callback( { \"code\" : -3000 , \"data\" : {} } );",
       -3000},
      {"after other plain values",
       R"(_Callback({"subcode":-4001,"message":"a,\"code\":1","code":-3000});)", -3000},
      {"a bad request", R"(_Callback({code:-1,subcode:0,message:"参数错误",data:{}});)", -1},
      {"code only inside data", R"(_Callback({data:{code:-3000}});)", std::nullopt},
      {"code only in the items' HTML", "_Callback({data:[{html:'code:-3000'}]});", std::nullopt},
      {"a code that is not a number", R"(_Callback({"code":"-3000"});)", std::nullopt},
      {"an error page", "<html><body>500 服务器错误</body></html>", std::nullopt},
      {"cut short", "_Callback({code:-30", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(feed_answer_code(c.text), c.code);
    EXPECT_EQ(is_logged_out_answer(c.text), c.code == -3000);
  }
}

}  // namespace
}  // namespace loomhaven
