// The post list's and the guestbook's answers read into records: every field the lists
// keep, numbers that come as text, rows that are no record, and answers that are errors.
#include <gtest/gtest.h>

#include "sources/guestbook/guestbook_page.h"
#include "sources/posts/post_page.h"

namespace loomhaven::sources {
namespace {

// A long post cut short with two pictures and a comment with a reply; a private forward
// with numbers as text; a row without an id.
constexpr const char* post_list_answer = R"(_preloadCallback({"code":0,"subcode":0,
"message":"","total":96,"usrinfo":{"uin":123456789,"name":"小明"},"msglist":[
 {"tid":"abc123","uin":123456789,"name":"小明","created_time":1714523400,
  "createTime":"今天 08:30","content":"很长的开头 @{uin:222,nick:小红,who:1}","has_more_con":1,
  "cmtnum":3,"fwdnum":1,"pictotal":12,
  "pic":[{"url1":"https://p/1/m","url2":"https://p/1/b","url3":"https://p/1/l","smallurl":"https://p/1/s","pic_id":"p1"},
         {"url1":"https://p/2/m","url2":"","url3":"https://p/2/l","pic_id":"p2"}],
  "commentlist":[{"tid":1,"uin":222,"name":"小红","content":"好看","create_time":1714523500,
    "list_3":[{"tid":2,"uin":123456789,"name":"小明","content":"谢谢","create_time":1714523600}]}],
  "secret":0,"source_name":"iPhone","lbs":{"name":"杭州西湖","idname":"x"}},
 {"tid":"def456","uin":"123456789","name":"小明","created_time":"1714000000","content":"转发了",
  "cmtnum":"0","secret":1,"rt_tid":"old1","rt_uin":333,"rt_uinname":"小刚",
  "rt_con":{"content":"原文"},"pic":null,"commentlist":null,"lbs":null},
 {"uin":1,"content":"no id"}]});)";

TEST(PostListPage, ReadsEveryFieldThePostListKeeps) {
  const PostListPage page = read_post_list_page(post_list_answer);
  EXPECT_EQ(page.head.kind, ListAnswerKind::rows);
  EXPECT_EQ(page.head.total, 96);
  EXPECT_EQ(page.rows, 3u) << "the row without an id still moves the position on";
  ASSERT_EQ(page.posts.size(), 2u);

  const Post& long_post = page.posts[0];
  EXPECT_EQ(long_post.tid, "abc123");
  EXPECT_EQ(long_post.uin, "123456789");
  EXPECT_EQ(long_post.created, 1714523400);
  EXPECT_EQ(long_post.content, "很长的开头 @小红");
  EXPECT_TRUE(long_post.content_cut);
  EXPECT_EQ(long_post.comment_count, 3);
  EXPECT_EQ(long_post.forward_count, 1);
  // This is the service's own number, which may exceed the list: the row says 12 pictures but
  // carries two.
  EXPECT_EQ(long_post.picture_total, 12);
  ASSERT_EQ(long_post.pictures.size(), 2u);
  // The order is url2, url3, url1; the small picture is kept apart and is not among them.
  EXPECT_EQ(long_post.pictures[0].addresses_to_try(),
            (std::vector<std::string>{"https://p/1/b", "https://p/1/l", "https://p/1/m"}));
  // Here url2 is empty, so the choice falls to url3.
  EXPECT_EQ(long_post.pictures[1].best_address(), "https://p/2/l");
  EXPECT_EQ(long_post.pictures[0].small, "https://p/1/s");
  ASSERT_EQ(long_post.comments.size(), 1u);
  EXPECT_EQ(long_post.comments[0].name, "小红");
  EXPECT_EQ(long_post.comments[0].time, 1714523500);
  ASSERT_EQ(long_post.comments[0].replies.size(), 1u);
  EXPECT_EQ(long_post.comments[0].replies[0].content, "谢谢");
  EXPECT_FALSE(long_post.is_private);
  EXPECT_EQ(long_post.location, "杭州西湖");
  EXPECT_EQ(long_post.device, "iPhone");
  EXPECT_FALSE(long_post.forward.has_value());
  // The row is incomplete in three ways: its text is cut, it lists two of 12 pictures and one of
  // three comments. The test does not tell which of them calls for the detail.
  EXPECT_TRUE(long_post.wants_detail());

  // This row gives several numbers as text and has null for pictures, comments and place, none of
  // which may cost the record.
  const Post& forward = page.posts[1];
  EXPECT_EQ(forward.created, 1714000000);
  EXPECT_TRUE(forward.is_private);
  ASSERT_TRUE(forward.forward.has_value());
  // rt_uin is the number 333 in the answer; a uin is kept as text whichever way it came.
  EXPECT_EQ(forward.forward->uin, "333");
  EXPECT_EQ(forward.forward->name, "小刚");
  EXPECT_EQ(forward.forward->content, "原文");
  EXPECT_TRUE(forward.pictures.empty());
  EXPECT_FALSE(forward.wants_detail());
}

// A list that is null, empty, missing or an object still leaves a good answer with code 0, so the
// kind is rows with none in it. Under an error code the list is not read: the -3000 case carries a
// row with an id and must yield no post.
TEST(PostListPage, PastTheEndAndErrorsHoldNoPosts) {
  const std::vector<std::pair<std::string, ListAnswerKind>> cases = {
      {R"(_preloadCallback({"code":0,"total":96,"msglist":null});)", ListAnswerKind::rows},
      {R"(_preloadCallback({"code":0,"total":96,"msglist":[]});)", ListAnswerKind::rows},
      {R"(_preloadCallback({"code":0,"total":96});)", ListAnswerKind::rows},
      {R"(_preloadCallback({"code":-10000,"message":"使用人数过多，请稍后再试"});)",
       ListAnswerKind::busy},
      {R"(_preloadCallback({"code":-3000,"msglist":[{"tid":"x"}]});)", ListAnswerKind::logged_out},
      {"<html>502</html>", ListAnswerKind::unreadable},
      {R"(_preloadCallback({"code":0,"msglist":{"tid":"x"}});)", ListAnswerKind::rows},
  };
  for (const auto& [text, kind] : cases) {
    const PostListPage page = read_post_list_page(text);
    EXPECT_EQ(page.head.kind, kind) << text;
    EXPECT_TRUE(page.posts.empty()) << text;
    // Zero rows tells a page past the end from one whose rows were merely no records, as those are
    // counted.
    EXPECT_EQ(page.rows, 0u) << text;
  }
}

TEST(PostDetail, HasTheWholeTextAndAPageOfComments) {
  const PostDetail detail = read_post_detail(R"(_Callback({"code":0,"tid":"abc123",
    "uin":123456789,"name":"小明","created_time":1714523400,"content":"很长的开头，和后面的全部",
    "has_more_con":0,"cmtnum":3,"commentlist":[{"tid":1,"uin":222,"name":"小红","content":"一"},
    {"tid":2,"uin":223,"name":"小刚","content":"二"},{"tid":3,"uin":224,"name":"小丽","content":"三"}]});)");
  ASSERT_TRUE(detail.post.has_value());
  EXPECT_EQ(detail.post->content, "很长的开头，和后面的全部");
  EXPECT_FALSE(detail.post->content_cut);
  EXPECT_EQ(detail.post->comments.size(), 3u);
  // The text is whole and all three counted comments are there, so nothing more is wanted.
  EXPECT_FALSE(detail.post->wants_detail());
  // An error answer gives no post at all, so a caller cannot take an empty one for the real post.
  EXPECT_FALSE(read_post_detail(R"(_Callback({"code":-10000});)").post.has_value());
}

// The code stands at the top of the answer, but total and the rows lie under data. The last row
// has no id, so it counts in rows without giving a message.
TEST(GuestbookPage, ReadsEveryFieldTheGuestbookKeeps) {
  const GuestbookPage page = read_guestbook_page(R"(_Callback({"code":0,"data":{"total":41,
    "commentList":[
     {"id":"9001","uin":222,"nickname":"小红","pubtime":"2024-05-01 08:30:00",
      "htmlContent":"第一行<br>&lt;b&gt;不是粗体&lt;/b&gt;","ubbContent":"","secret":0,
      "replyList":[{"uin":123456789,"nick":"小明","content":"收到 @{uin:222,nick:小红}","time":1714530000}]},
     {"id":9002,"uin":"223","nickname":"小刚","pubtime":"2024-04-30 20:00:00",
      "htmlContent":"<b>忽略</b>","ubbContent":"悄悄话","secret":1,"replyList":null},
     {"uin":224,"nickname":"no id"}]}}))");
  EXPECT_EQ(page.head.kind, ListAnswerKind::rows);
  EXPECT_EQ(page.head.total, 41);
  EXPECT_EQ(page.rows, 3u);
  ASSERT_EQ(page.messages.size(), 2u);
  const GuestbookMessage& first = page.messages[0];
  EXPECT_EQ(first.id, "9001");
  EXPECT_EQ(first.name, "小红");
  // pubtime is text on the service's clock and is turned into Unix seconds: 08:30 at UTC+8 is
  // 00:30 UTC. The reply's time is in seconds already and stays as it is.
  EXPECT_EQ(first.time, 1714523400);
  // ubbContent is empty here, so the HTML is used: br becomes a line break, and the escaped b tags
  // end as visible characters.
  EXPECT_EQ(first.content, "第一行\n<b>不是粗体</b>");
  EXPECT_FALSE(first.is_private);
  ASSERT_EQ(first.replies.size(), 1u);
  EXPECT_EQ(first.replies[0].content, "收到 @小红");
  EXPECT_EQ(first.replies[0].time, 1714530000);
  const GuestbookMessage& second = page.messages[1];
  // This id came as a number and is kept as text.
  EXPECT_EQ(second.id, "9002");
  EXPECT_EQ(second.content, "悄悄话") << "the plain text wins over the HTML";
  EXPECT_TRUE(second.is_private);

  // This answer has no data object, so the code alone must be enough to tell a refusal.
  const GuestbookPage refused =
      read_guestbook_page(R"(_Callback({"code":-4009,"message":"没有权限"}))");
  EXPECT_EQ(refused.head.kind, ListAnswerKind::no_permission);
  EXPECT_TRUE(refused.messages.empty());
}

}  // namespace
}  // namespace loomhaven::sources
