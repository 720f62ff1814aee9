// The HTML exports of the owner's posts and guestbook, parsed by gumbo as a browser would
// read them: every value from the service comes back as the same text (escaped, never
// markup), no script, pictures from their saved files, replies listed under their comment.
#include <gtest/gtest.h>

#include "export/source_html.h"
#include "files/md5.h"
#include "site/parsed_page.h"
#include "source_fixtures.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using site::testing::ParsedPage;
using testing::read_file;

// The elements of `cls` among the node's own children.
std::vector<const GumboNode*> children_of(const GumboNode* node, const std::string& cls) {
  // Looks one level down only, so a comment's own nickname is found without those of the replies
  // nested deeper in it. The node must be an element, since its children are read from the element
  // part of gumbo's union. Matches come back in document order, which lets the tests pair them
  // with records by index.
  std::vector<const GumboNode*> found;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    // Text and whitespace between tags are children too, but they have no attributes to read.
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    // Spaces around both the class list and the name make this a match on whole class names.
    // Looking for "comment" in an element of class "comment-list" searches " comment-list " for "
    // comment " and finds nothing, while "a comment b" would match.
    if ((" " + ParsedPage::attr(child, "class") + " ").find(" " + cls + " ") != std::string::npos) {
      found.push_back(child);
    }
  }
  return found;
}

// The one element of `cls` below the node, in document order.
const GumboNode* only(const GumboNode* node, GumboTag tag, const std::string& cls) {
  // Gathers all the matches instead of stopping at the first, so that a duplicate fails the count
  // below just as a missing element does.
  std::vector<const GumboNode*> found;
  ParsedPage::for_each_element(node, [&](const GumboNode* n) {
    const std::string classes = " " + ParsedPage::attr(n, "class") + " ";
    if (n->v.element.tag == tag && classes.find(" " + cls + " ") != std::string::npos) {
      found.push_back(n);
    }
  });
  // This check does not end the test: with no match the caller gets null, with several the first
  // of them, and the class name in the message tells which lookup failed.
  EXPECT_EQ(found.size(), 1U) << cls;
  return found.empty() ? nullptr : found.front();
}

// A missing element reads as "<missing>" and not as an empty string, because several expected
// values are empty. A post without a time must still have its time element, with nothing in it.
std::string text_of(const GumboNode* node, GumboTag tag, const std::string& cls) {
  const GumboNode* found = only(node, tag, cls);
  return found == nullptr ? "<missing>" : ParsedPage::text(found);
}

// Who wrote the card and when, from its header (the comments below name people too).
std::string header_text(const GumboNode* card, const std::string& cls) {
  // Goes through the header first, since only() searches the whole depth of the card and would
  // count the names and times of comments as well.
  const GumboNode* header = only(card, GUMBO_TAG_DIV, "card-header");
  return header == nullptr ? "<missing>" : text_of(header, GUMBO_TAG_SPAN, cls);
}

// What no page may hold, whatever the service sent: a script, an event handler, an
// element that only hostile text would have made.
void expect_no_markup_from_outside(const ParsedPage& page, const std::string& raw) {
  // The tree shows what a parser made of the page. The hostile text would add a script and an
  // onerror attribute if it were written unescaped, and the forwarded post's text would add a b
  // element.
  EXPECT_TRUE(page.all(GUMBO_TAG_SCRIPT).empty());
  ParsedPage::for_each_element(page.root(), [](const GumboNode* n) {
    EXPECT_FALSE(ParsedPage::has_attr(n, "onerror"));
    EXPECT_NE(n->v.element.tag, GUMBO_TAG_B);
  });
  // Searches the bytes as well, because a tag inside an attribute value or an HTML comment would
  // not appear as an element in the tree. Escaped text starts with "&lt;script" and so does not
  // match.
  EXPECT_EQ(raw.find("<script"), std::string::npos);
}

// Keeps the folder, the records and the page's text together for one test, which compares the page
// with the records and looks up its pictures in the same folder. The text stays empty until
// write_posts_page() has run.
struct PostsPage {
  testing::TempDir dir;
  testing::FixturePictures pictures;
  std::vector<sources::Post> posts = testing::fixture_posts();
  std::string raw;
};

void write_posts_page(PostsPage& p) {
  // The files have to be in place before the export, which shows a picture by its file only if
  // that was saved. Three of the first post's six pictures get one; the other three must appear as
  // missing.
  testing::put_pictures(p.dir.path(),
                        {p.pictures.saved, p.pictures.falls_back, p.pictures.thumbnail_only});
  const auto target = testing::target_in(p.dir.path(), "全部说说");
  testing::RecordingStatus status;
  // Runs the export through its status report too. The whole list of reports is compared below, so
  // a second report would fail as much as a wrong one.
  report_export(export_posts_html(p.posts, target, SavedPostPictures(target)), status);
  const auto file = p.dir.path() / "12345_全部说说_data.html";
  EXPECT_EQ(status.reports(),
            (std::vector<testing::Report>{{"导出成功 请查看 " + file.string(), "SUCCESS"}}));
  p.raw = read_file(file);
}

TEST(PostsHtml, EveryValueReadsBackAsTheSameTextAndNothingRunsOrLoadsFromOutside) {
  PostsPage p;
  write_posts_page(p);
  const ParsedPage page(p.raw);
  expect_no_markup_from_outside(page, p.raw);
  EXPECT_EQ(ParsedPage::attr(page.root(), "lang"), "zh-CN");
  // The title is the name given to the target, the same one that stands in the file's name.
  EXPECT_EQ(ParsedPage::text(page.all(GUMBO_TAG_TITLE).at(0)), "全部说说");
  // Only the page's own files are loaded: the saved pictures.
  for (const std::string& src : page.all_attribute_values("src")) {
    // A search from the end that may only match at position 0 is a test for a prefix. An img made
    // from the hostile text would have the src "x" and fail here.
    EXPECT_EQ(src.rfind("./images/", 0), 0U) << src;
    EXPECT_TRUE(std::filesystem::is_regular_file(p.dir.path() / src)) << src;
  }
  EXPECT_TRUE(page.all_attribute_values("href").empty());

  const auto cards = page.all(GUMBO_TAG_DIV, "card");
  // Stops the test on a wrong number of cards, as the loop uses one index for cards, posts, times
  // and metas.
  ASSERT_EQ(cards.size(), p.posts.size());
  const std::vector<std::string> times = {"2024-05-01 08:30:00", "2024-03-02 10:00:00", ""};
  // Location and device are joined by a dot, a private post is marked as such, and a post with
  // none of these still has the element, empty.
  const std::vector<std::string> metas = {"上海 & <浦东> · iPhone \"15\"", "仅自己可见", ""};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(p.posts[i].tid);
    const sources::Post& post = p.posts[i];
    EXPECT_EQ(header_text(cards[i], "nickname"), "Ann（12345）");
    EXPECT_EQ(header_text(cards[i], "time"), times[i]);
    EXPECT_EQ(text_of(cards[i], GUMBO_TAG_P, "text"), post.content);
    EXPECT_EQ(text_of(cards[i], GUMBO_TAG_SPAN, "meta"), metas[i]);
    // The numbers are the post's own counts, not the length of its lists: the first post says 5
    // comments but holds two, with two replies between them.
    EXPECT_EQ(text_of(cards[i], GUMBO_TAG_SPAN, "counts"),
              "评论 " + std::to_string(post.comment_count) + " · 转发 " +
                  std::to_string(post.forward_count));
    // Looks for the forwarded text directly inside the card's content, and expects none for a post
    // that forwards nothing.
    const auto forwards = children_of(only(cards[i], GUMBO_TAG_DIV, "card-content"), "forward");
    ASSERT_EQ(forwards.size(), post.forward ? 1U : 0U);
    if (post.forward) {
      EXPECT_EQ(ParsedPage::text(forwards[0]),
                "转发自 原作者 " + testing::hostile_text + "（555）：原文 & <b>粗</b>");
    }
  }
}

TEST(PostsHtml, SavedPicturesFromTheirFilesAndMissingOnesByTheirAddressAsText) {
  PostsPage p;
  write_posts_page(p);
  const ParsedPage page(p.raw);
  const auto cards = page.all(GUMBO_TAG_DIV, "card");
  ASSERT_EQ(cards.size(), 3U);
  const GumboNode* content = only(cards[0], GUMBO_TAG_DIV, "card-content");
  // Saved pictures and notes on missing ones go into a single list, so that the comparison also
  // checks their order among each other. Two separate lists would not notice a note moved to the
  // end.
  std::vector<std::string> shown;
  ParsedPage::for_each_element(content, [&](const GumboNode* n) {
    if (n->v.element.tag == GUMBO_TAG_IMG) shown.push_back(ParsedPage::attr(n, "src"));
    if (ParsedPage::attr(n, "class") == "missing-picture") {
      shown.push_back(ParsedPage::text(n));
    }
  });
  // Works out the expected file name from the address alone. The second picture is thus looked for
  // under the hash of its "l-fails" address, although that size cannot be fetched.
  const auto file = [](const std::string& best) {
    return "./images/" + string_to_md5(best) + ".jpg";
  };
  // In the post's order; each named by its best address, whichever size was saved.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       file(p.pictures.saved.largest),
                       file(p.pictures.falls_back.largest),
                       "图片未能保存：" + p.pictures.failing.largest,
                       file(p.pictures.thumbnail_only.small),
                       "图片未能保存：javascript:alert(1)",
                       "图片未能保存：file:///etc/passwd",
                   }));
  // The second post shares the first post's saved picture.
  const auto second = children_of(only(cards[1], GUMBO_TAG_DIV, "card-content"), "card-image");
  // Both posts name the picture by the same best address, so one file on disk serves both cards.
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(ParsedPage::attr(second[0], "src"), file(p.pictures.saved.largest));
}

TEST(PostsHtml, EachReplyIsListedUnderItsComment) {
  PostsPage p;
  write_posts_page(p);
  const ParsedPage page(p.raw);
  const auto cards = page.all(GUMBO_TAG_DIV, "card");
  ASSERT_EQ(cards.size(), 3U);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& comments = p.posts[i].comments;
    // A card has a comment list only if its post has comments: the first fixture post gets one,
    // the other two none.
    const auto lists = children_of(cards[i], "comment-list");
    ASSERT_EQ(lists.size(), comments.empty() ? 0U : 1U);
    if (comments.empty()) continue;
    const auto items = children_of(lists[0], "comment");
    ASSERT_EQ(items.size(), comments.size());
    for (std::size_t c = 0; c < comments.size(); ++c) {
      // Direct children only: exactly one nickname and one text are left even when the comment has
      // replies with their own.
      const auto nickname = children_of(items[c], "nickname");
      const auto text = children_of(items[c], "comment-text");
      ASSERT_EQ(nickname.size(), 1U);
      ASSERT_EQ(text.size(), 1U);
      EXPECT_EQ(ParsedPage::text(text[0]), comments[c].content);
      const auto reply_lists = children_of(items[c], "replies");
      ASSERT_EQ(reply_lists.size(), comments[c].replies.empty() ? 0U : 1U);
      if (comments[c].replies.empty()) continue;
      const auto replies = children_of(reply_lists[0], "reply");
      ASSERT_EQ(replies.size(), comments[c].replies.size());
      for (std::size_t r = 0; r < replies.size(); ++r) {
        const auto& reply = comments[c].replies[r];
        EXPECT_EQ(ParsedPage::text(children_of(replies[r], "comment-text").at(0)), reply.content);
        // Without a name the number stands alone and without brackets: the second reply reads
        // "333", the first "Ann（12345）".
        EXPECT_EQ(ParsedPage::text(children_of(replies[r], "nickname").at(0)),
                  reply.name.empty() ? reply.uin : reply.name + "（" + reply.uin + "）");
      }
    }
  }
  // The hostile name of the first comment is its text, not markup.
  const auto first = children_of(children_of(cards[0], "comment-list").at(0), "comment").at(0);
  EXPECT_EQ(ParsedPage::text(children_of(first, "nickname").at(0)),
            "小红 " + testing::hostile_text + "（222）");
}

TEST(GuestbookHtml, EachMessageAndItsRepliesReadBackAsTheSameText) {
  testing::TempDir dir;
  const auto messages = testing::fixture_guestbook();
  ASSERT_TRUE(
      export_guestbook_html(messages, testing::target_in(dir.path(), "留言板")).succeeded());
  const std::string raw = read_file(dir.path() / "12345_留言板_data.html");
  const ParsedPage page(raw);
  expect_no_markup_from_outside(page, raw);
  // A guestbook page has no pictures of its own here, so any img element could only have come from
  // the hostile text.
  EXPECT_TRUE(page.all(GUMBO_TAG_IMG).empty());
  const auto cards = page.all(GUMBO_TAG_DIV, "card");
  ASSERT_EQ(cards.size(), messages.size());
  // The three ways to name a writer: name with number, number alone when the name is empty, and
  // name alone when the number is empty.
  const std::vector<std::string> people = {"小红 " + testing::hostile_text + "（222）", "666",
                                           "无名"};
  const std::vector<std::string> times = {"2023-12-31 23:59:59", "2023-06-02 07:00:00", ""};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(messages[i].id);
    EXPECT_EQ(header_text(cards[i], "nickname"), people[i]);
    EXPECT_EQ(header_text(cards[i], "time"), times[i]);
    EXPECT_EQ(text_of(cards[i], GUMBO_TAG_P, "text"), messages[i].content);
    EXPECT_EQ(text_of(cards[i], GUMBO_TAG_SPAN, "meta"),
              messages[i].is_private ? "仅主人可见" : "");
    // Unlike on the posts page, the replies stand directly in the card's list, with no comment
    // element between, as the message itself is what they answer.
    const auto lists = children_of(cards[i], "comment-list");
    ASSERT_EQ(lists.size(), messages[i].replies.empty() ? 0U : 1U);
    if (lists.empty()) continue;
    const auto replies = children_of(lists[0], "reply");
    ASSERT_EQ(replies.size(), messages[i].replies.size());
    for (std::size_t r = 0; r < replies.size(); ++r) {
      EXPECT_EQ(ParsedPage::text(children_of(replies[r], "comment-text").at(0)),
                messages[i].replies[r].content);
      // Both replies in the fixture have the same time, so one constant serves for each.
      EXPECT_EQ(ParsedPage::text(children_of(replies[r], "time").at(0)), "2024-03-02 11:11:11");
    }
  }
}

// The pages share the feed's head and style sheet, with their own rules after it.
TEST(SourceHtml, TheFeedsStyleSheetThenThePagesOwnRules) {
  testing::TempDir dir;
  // An empty guestbook is still exported as a full page, with the container but no cards.
  ASSERT_TRUE(export_guestbook_html({}, testing::target_in(dir.path(), "留言板")).succeeded());
  const std::string raw = read_file(dir.path() / "12345_留言板_data.html");
  const ParsedPage page(raw);
  EXPECT_TRUE(page.all(GUMBO_TAG_DIV, "card").empty());
  ASSERT_EQ(page.all(GUMBO_TAG_DIV, "card-container").size(), 1U);
  const std::string css = ParsedPage::text(page.all(GUMBO_TAG_STYLE).at(0));
  // Order matters because a later CSS rule wins over an equally specific earlier one. If the
  // feed's rule were missing, find() would give npos, the largest value, and the comparison would
  // fail.
  EXPECT_LT(css.find(".card:hover"), css.find(".comment-list"));
  // Posts and messages keep their line breaks as plain newlines in the text, which a browser would
  // fold into spaces without this rule.
  EXPECT_NE(css.find("white-space: pre-wrap"), std::string::npos);
}

}  // namespace
}  // namespace loomhaven
