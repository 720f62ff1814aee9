// The Markdown exports of the owner's posts and guestbook: the feed's layout of labelled
// lines, every picture shown from its saved file (a missing one by its address), and each
// reply a list item indented under its comment.
#include <gtest/gtest.h>

#include "export/source_markdown.h"
#include "files/md5.h"
#include "source_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::read_file;

// A post small enough to write out its whole Markdown by hand. Its text, comment and reply each
// have two lines, to show how a second line is indented, and one of its two pictures is meant to
// stay unsaved.
sources::Post small_post() {
  const testing::FixturePictures pictures;
  sources::Post post;
  post.tid = "p9";
  post.created = 1714523400;
  post.content = "正文\n下一行";
  post.is_private = true;
  post.location = "上海";
  post.forward = sources::PostForward{"555", "原作者", "原文"};
  post.comment_count = 1;
  post.pictures = {pictures.saved, pictures.failing};
  post.comments = {
      testing::post_comment("222", "小红", 1714525200, "评论\n续行",
                            {testing::post_comment("12345", "Ann", 1714525530, "回复\n续行")})};
  return post;
}

TEST(PostsMarkdown, LabelledLinesPicturesAndTheThreadIndented) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    testing::TempDir dir;
    const testing::FixturePictures pictures;
    // Only the first of the post's two pictures gets a file, so the expected text has one line of
    // each kind.
    testing::put_pictures(dir.path(), {pictures.saved});
    const auto target = testing::target_in(dir.path(), "全部说说", eol);
    testing::RecordingStatus status;
    report_export(export_posts_markdown({small_post()}, target, SavedPostPictures(target)), status);
    const auto file = dir.path() / "12345_全部说说_data.md";
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{{"导出成功 请查看 " + file.string(), "SUCCESS"}}));
    // A second line is indented to stay in its list item: by two spaces in a comment, by four in a
    // reply, which itself starts two deeper. The post's own second line is not indented. No device
    // is set and no line for it is expected, while a forward count of 0 is written. One more line
    // break closes the post.
    const std::string expected =
        "# 全部说说\n\n"
        "## 2024-05-01 08:30:00\n\n"
        "**内容**: 正文\n下一行\n\n"
        "**仅自己可见**: 是\n\n"
        "**位置**: 上海\n\n"
        "**转发自**: 原作者（555）：原文\n\n"
        "**评论数**: 1\n\n"
        "**转发数**: 0\n\n"
        "**图片**: ![](./images/" +
        string_to_md5(pictures.saved.largest) +
        ".jpg)\n\n"
        "**图片（未保存）**: https://pics.example/c/l-fails.jpg\n\n"
        "**评论**:\n\n"
        "- 小红（222） 2024-05-01 09:00:00：评论\n  续行\n\n"
        "  - Ann（12345） 2024-05-01 09:05:30：回复\n    续行\n\n"
        "\n";
    // Every line break is converted, those inside the post's text included, so no file has mixed
    // endings.
    EXPECT_EQ(read_file(file), eol == "\n" ? expected : testing::with_crlf(expected));
  }
}

TEST(PostsMarkdown, EveryPostPictureAndReplyOfTheFixtureIsThere) {
  testing::TempDir dir;
  const testing::FixturePictures pictures;
  testing::put_pictures(dir.path(), {pictures.saved, pictures.falls_back});
  const auto posts = testing::fixture_posts();
  const auto target = testing::target_in(dir.path(), "全部说说");
  ASSERT_TRUE(export_posts_markdown(posts, target, SavedPostPictures(target)).succeeded());
  const std::string text = read_file(dir.path() / "12345_全部说说_data.md");

  // In the posts' order, newest first; the one whose time cannot be shown by its id.
  const auto at = [&text](const std::string& line) { return text.find("\n" + line + "\n"); };
  EXPECT_LT(at("## 2024-05-01 08:30:00"), at("## 2024-03-02 10:00:00"));
  EXPECT_LT(at("## 2024-03-02 10:00:00"), at("## p3"));
  // A heading that is not found gives npos, the largest value. The two comparisons above therefore
  // fail if either of the dated headings is missing, but not if this last one is.
  EXPECT_NE(at("## p3"), std::string::npos);
  // Searched for without at(): the text follows a label on its line and has a line break of its
  // own.
  EXPECT_NE(text.find(posts[0].content), std::string::npos) << "the long text whole";
  for (const auto* saved : {&pictures.saved, &pictures.falls_back}) {
    EXPECT_NE(at("**图片**: ![](./images/" + string_to_md5(saved->largest) + ".jpg)"),
              std::string::npos);
  }
  // Each missing picture is given by its best address, which for the one with only a thumbnail is
  // the small size.
  for (const std::string& missing : {pictures.failing.largest, pictures.thumbnail_only.small,
                                     pictures.not_web.largest, pictures.unfetchable.largest}) {
    EXPECT_NE(at("**图片（未保存）**: " + missing), std::string::npos) << missing;
  }
  // Time 0 is shown as a date, unlike the -1 of the third post, and a reply without a name is
  // listed by its number alone.
  EXPECT_NE(at("  - 333 1970-01-01 08:00:00：回复二 &"), std::string::npos);
  EXPECT_NE(at("- 老王（444） 2024-05-01 09:05:30：评论二"), std::string::npos);
  EXPECT_NE(at("**转发自**: 原作者 " + testing::hostile_text + "（555）：原文 & <b>粗</b>"),
            std::string::npos);
}

TEST(GuestbookMarkdown, EachMessageWithItsReplies) {
  testing::TempDir dir;
  ASSERT_TRUE(export_guestbook_markdown(testing::fixture_guestbook(),
                                        testing::target_in(dir.path(), "留言板"))
                  .succeeded());
  const std::string& h = testing::hostile_text;
  // Here the heading names the writer and the time has its own line, which stays with an empty
  // value for a time that cannot be shown. The private line appears only for the private message.
  // Each message closes with one extra line break, and one more separates it from the next, so the
  // last has only the first of these.
  const std::string expected =
      "# 留言板\n\n"
      "## 留言来自: 小红 " +
      h +
      "（222）\n\n"
      "**时间**: 2023-12-31 23:59:59\n\n"
      "**内容**: 留言 " +
      h +
      "\n第二行\n\n"
      "**回复**:\n\n"
      "- Ann（12345） 2024-03-02 11:11:11：谢谢 & <3\n\n"
      "- Ann（12345） 2024-03-02 11:11:11：再谢\n\n"
      "\n\n"
      "## 留言来自: 666\n\n"
      "**时间**: 2023-06-02 07:00:00\n\n"
      "**内容**: 悄悄话\n\n"
      "**仅主人可见**: 是\n\n"
      "\n\n"
      "## 留言来自: 无名\n\n"
      "**时间**: \n\n"
      "**内容**: \n\n"
      "\n";
  EXPECT_EQ(read_file(dir.path() / "12345_留言板_data.md"), expected);
}

}  // namespace
}  // namespace loomhaven
