// The month pages of the owner's post list and guestbook, parsed as a browser reads them:
// each post whole (every picture from its file or shown missing, place, device, counts, the
// comments with their replies nested under them), the private marks, a forward's original
// quoted, the guestbook's writers with their avatars and the owner's replies, every value
// from the service as text, and every link leading to a file and an id that exist.
#include <gtest/gtest.h>

#include <set>

#include "files/picture_name.h"
#include "owner_fixture.h"
#include "parsed_page.h"
#include "site/site_plan.h"
#include "site/site_writer.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

using testing::ParsedPage;

bool has_class(const GumboNode* node, const std::string& cls) {
  return (" " + ParsedPage::attr(node, "class") + " ").find(" " + cls + " ") != std::string::npos;
}

// The elements of the tag and class below `node`, in document order.
std::vector<const GumboNode*> below(const GumboNode* node, GumboTag tag, const std::string& cls) {
  std::vector<const GumboNode*> found;
  ParsedPage::for_each_element(node, [&](const GumboNode* n) {
    if (n != node && n->v.element.tag == tag && (cls.empty() || has_class(n, cls))) {
      found.push_back(n);
    }
  });
  return found;
}

std::vector<std::string> texts(const std::vector<const GumboNode*>& nodes) {
  std::vector<std::string> out;
  out.reserve(nodes.size());
  for (const GumboNode* n : nodes) out.push_back(ParsedPage::text(n));
  return out;
}

// The element children of `node` (no text between them).
std::vector<const GumboNode*> children(const GumboNode* node) {
  std::vector<const GumboNode*> out;
  const GumboVector& all = node->v.element.children;
  for (unsigned i = 0; i < all.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(all.data[i]);
    if (child->type == GUMBO_NODE_ELEMENT) out.push_back(child);
  }
  return out;
}

class OwnerPages : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = testing::fixture_input(dir_.path());
    input_.owner = testing::owner_lists_on_disk(dir_.path());
    write_site(input_, dir_.path());
  }
  std::filesystem::path site() const { return dir_.path() / "site"; }
  ParsedPage page(const std::string& relative) const {
    return ParsedPage(testing::read_file(site() / relative));
  }
  // The articles of a page, which must outlive them.
  static std::vector<const GumboNode*> articles(const ParsedPage& parsed) {
    return parsed.all(GUMBO_TAG_ARTICLE, "msg");
  }

  testing::TempDir dir_;
  SiteInput input_;
};

TEST_F(OwnerPages, APostIsShownWholeWithItsPicturesPlaceCountsAndThread) {
  const ParsedPage may = page("posts/2024-05.html");
  const auto shown = articles(may);
  ASSERT_EQ(shown.size(), 1U);
  const GumboNode* post = shown[0];
  const sources::Post& p1 = input_.owner.posts->at(0);
  EXPECT_EQ(ParsedPage::attr(post, "id"), entry_anchor("p1"));
  EXPECT_EQ(texts(below(post, GUMBO_TAG_P, "text")), std::vector<std::string>{p1.content});
  EXPECT_EQ(texts(below(post, GUMBO_TAG_A, "time")),
            std::vector<std::string>{"2024-05-01 08:30:00"});
  EXPECT_EQ(texts(below(post, GUMBO_TAG_SPAN, "name")).front(), "Ann");

  // Every picture at its place: from its file where one is saved, else the site's note.
  const loomhaven::testing::FixturePictures pictures;
  const auto file = [](const sources::PostPicture& picture) {
    return "../../images/" + picture_file_name(picture.best_address());
  };
  const auto pics = below(post, GUMBO_TAG_DIV, "pics");
  ASSERT_EQ(pics.size(), 1U);
  std::vector<std::string> shown_pictures;
  for (const GumboNode* child : children(pics[0])) {
    if (has_class(child, "pic")) {
      const auto imgs = below(child, GUMBO_TAG_IMG, "");
      ASSERT_EQ(imgs.size(), 1U);
      EXPECT_EQ(ParsedPage::attr(child, "href"), ParsedPage::attr(imgs[0], "src"));
      shown_pictures.push_back(ParsedPage::attr(imgs[0], "src"));
    } else {
      EXPECT_TRUE(has_class(child, "pic-missing"));
      shown_pictures.push_back(ParsedPage::text(child));
    }
  }
  EXPECT_EQ(shown_pictures,
            (std::vector<std::string>{file(pictures.saved), file(pictures.falls_back),
                                      "图片未保存到本地", file(pictures.thumbnail_only),
                                      file(pictures.not_web), "图片未保存到本地"}));

  EXPECT_EQ(texts(below(post, GUMBO_TAG_SPAN, "place")),
            std::vector<std::string>{"地点：上海 & <浦东>"});
  EXPECT_EQ(texts(below(post, GUMBO_TAG_SPAN, "device")),
            std::vector<std::string>{"设备：iPhone \"15\""});
  EXPECT_EQ(texts(below(post, GUMBO_TAG_P, "counts")), std::vector<std::string>{"评论 5 · 转发 1"});
  EXPECT_TRUE(below(post, GUMBO_TAG_SPAN, "private").empty());

  // The thread: each comment an item of the list, its replies a list inside that item.
  const auto threads = below(post, GUMBO_TAG_OL, "thread");
  ASSERT_EQ(threads.size(), 1U);
  const auto comments = children(threads[0]);
  ASSERT_EQ(comments.size(), 2U);
  EXPECT_EQ(texts(below(comments[0], GUMBO_TAG_P, "said-text")),
            (std::vector<std::string>{"评论一 " + loomhaven::testing::hostile_text,
                                      "回复一\n第二行", "回复二 &"}));
  const auto replies = below(comments[0], GUMBO_TAG_LI, "reply-item");
  ASSERT_EQ(replies.size(), 2U);
  for (const GumboNode* reply : replies) {
    EXPECT_TRUE(has_class(reply->parent, "replies"));
    EXPECT_EQ(reply->parent->parent, comments[0]);
  }
  // A reply without a name shows the number it came from; its time is the service's.
  EXPECT_EQ(texts(below(replies[1], GUMBO_TAG_SPAN, "name")), std::vector<std::string>{"333"});
  EXPECT_EQ(texts(below(replies[0], GUMBO_TAG_TIME, "")),
            std::vector<std::string>{"2024-05-01 09:05:30"});
  EXPECT_TRUE(below(comments[1], GUMBO_TAG_LI, "reply-item").empty());
  EXPECT_EQ(texts(below(comments[1], GUMBO_TAG_SPAN, "name")), std::vector<std::string>{"老王"});
}

TEST_F(OwnerPages, APrivateForwardIsMarkedAndQuotesItsOriginalAndAnUntimedPostStandsApart) {
  const ParsedPage march_page = page("posts/2024-03.html");
  const auto march = articles(march_page);
  ASSERT_EQ(march.size(), 1U);
  const GumboNode* post = march[0];
  EXPECT_EQ(texts(below(post, GUMBO_TAG_SPAN, "private")), std::vector<std::string>{"仅自己可见"});
  const auto quotes = below(post, GUMBO_TAG_BLOCKQUOTE, "forward");
  ASSERT_EQ(quotes.size(), 1U);
  EXPECT_EQ(texts(below(quotes[0], GUMBO_TAG_P, "forward-who")),
            std::vector<std::string>{"转发自 原作者 " + loomhaven::testing::hostile_text});
  EXPECT_EQ(texts(below(quotes[0], GUMBO_TAG_P, "text")),
            std::vector<std::string>{"原文 & <b>粗</b>"});
  // The post's own text first, the original under it.
  EXPECT_EQ(texts(below(post, GUMBO_TAG_P, "text")),
            (std::vector<std::string>{"仅自己可见的说说", "原文 & <b>粗</b>"}));
  EXPECT_TRUE(below(quotes[0], GUMBO_TAG_IMG, "").empty());

  const ParsedPage undated_page = page("posts/undated.html");
  const auto undated = articles(undated_page);
  ASSERT_EQ(undated.size(), 1U);
  EXPECT_EQ(texts(below(undated[0], GUMBO_TAG_A, "time")), std::vector<std::string>{"无时间"});
  EXPECT_EQ(texts(below(undated[0], GUMBO_TAG_P, "counts")),
            std::vector<std::string>{"评论 0 · 转发 0"});
}

TEST_F(OwnerPages, AGuestbookMessageShowsItsWriterThePrivateMarkAndTheOwnersReplies) {
  // Newest first within the month.
  const ParsedPage december_page = page("guestbook/2023-12.html");
  const auto december = articles(december_page);
  ASSERT_EQ(december.size(), 2U);
  const GumboNode* g1 = december[0];
  EXPECT_EQ(ParsedPage::attr(g1, "id"), entry_anchor("g1"));
  EXPECT_EQ(ParsedPage::text(below(g1, GUMBO_TAG_SPAN, "name").front()),
            "小红 " + loomhaven::testing::hostile_text);
  // 222 is met in the feed, whose avatar is not on disk: the name's first letter.
  EXPECT_EQ(texts(below(g1, GUMBO_TAG_SPAN, "initial")), std::vector<std::string>{"小"});
  EXPECT_EQ(texts(below(g1, GUMBO_TAG_P, "text")),
            std::vector<std::string>{"留言 " + loomhaven::testing::hostile_text + "\n第二行"});
  const auto replies = below(g1, GUMBO_TAG_LI, "reply-item");
  ASSERT_EQ(replies.size(), 2U);
  for (const GumboNode* reply : replies) {
    EXPECT_TRUE(has_class(reply->parent, "replies"));
    EXPECT_EQ(reply->parent->parent, g1);
    EXPECT_EQ(texts(below(reply, GUMBO_TAG_SPAN, "name")), std::vector<std::string>{"Ann"});
  }
  EXPECT_EQ(texts(below(g1, GUMBO_TAG_P, "said-text")),
            (std::vector<std::string>{"谢谢 & <3", "再谢"}));
  EXPECT_TRUE(below(g1, GUMBO_TAG_SPAN, "private").empty());

  // A private message of a writer without a name, whose avatar is on disk.
  const ParsedPage june_page = page("guestbook/2023-06.html");
  const auto june = articles(june_page);
  ASSERT_EQ(june.size(), 1U);
  EXPECT_EQ(texts(below(june[0], GUMBO_TAG_SPAN, "private")),
            std::vector<std::string>{"仅主人可见"});
  EXPECT_EQ(ParsedPage::text(below(june[0], GUMBO_TAG_SPAN, "name").front()), "666");
  const auto avatars = below(june[0], GUMBO_TAG_IMG, "avatar");
  ASSERT_EQ(avatars.size(), 1U);
  EXPECT_EQ(ParsedPage::attr(avatars[0], "src"), "../../avatars/666.jpg");
  EXPECT_TRUE(below(june[0], GUMBO_TAG_OL, "replies").empty());
}

// A script as a text and markup in a name come back as the same text, and nothing from the
// service becomes an element or a handler on any page of the lists.
TEST_F(OwnerPages, HostileTextsAndNamesStayText) {
  struct Shown {
    std::string page;
    GumboTag tag;
    std::string cls;
    std::string text;
  };
  const std::string hostile = loomhaven::testing::hostile_text;
  const std::vector<Shown> cases{
      {"posts/2024-04.html", GUMBO_TAG_P, "text", testing::script_text},
      {"posts/2024-04.html", GUMBO_TAG_SPAN, "name", testing::markup_name},
      {"posts/2024-04.html", GUMBO_TAG_P, "said-text", testing::script_text},
      {"posts/2024-05.html", GUMBO_TAG_SPAN, "name", "小红 " + hostile},
      {"posts/2024-05.html", GUMBO_TAG_P, "said-text", "评论一 " + hostile},
      {"guestbook/2023-12.html", GUMBO_TAG_SPAN, "name", testing::markup_name},
      {"guestbook/2023-12.html", GUMBO_TAG_SPAN, "initial", "\""},
      {"guestbook/2023-12.html", GUMBO_TAG_P, "text", testing::script_text},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.page + " ." + c.cls + " " + c.text);
    const auto found = texts(page(c.page).all(c.tag, c.cls));
    EXPECT_NE(std::find(found.begin(), found.end(), c.text), found.end());
  }
  for (const char* folder : {"posts", "guestbook"}) {
    for (const auto& e : std::filesystem::directory_iterator(site() / folder)) {
      SCOPED_TRACE(e.path().string());
      const ParsedPage parsed(testing::read_file(e.path()));
      for (const GumboNode* script : parsed.all(GUMBO_TAG_SCRIPT)) {
        EXPECT_EQ(script->parent->v.element.tag, GUMBO_TAG_HEAD);
        EXPECT_TRUE(ParsedPage::has_attr(script, "src"));
      }
      for (const GumboNode* img : parsed.all(GUMBO_TAG_IMG)) {
        EXPECT_NE(ParsedPage::attr(img, "src"), "x");
      }
      EXPECT_TRUE(parsed.all(GUMBO_TAG_B).empty());
      ParsedPage::for_each_element(parsed.root(), [](const GumboNode* n) {
        const GumboVector& attrs = n->v.element.attributes;
        for (unsigned i = 0; i < attrs.length; ++i) {
          const std::string name = static_cast<const GumboAttribute*>(attrs.data[i])->name;
          EXPECT_NE(name.rfind("on", 0), 0U) << name;
        }
      });
    }
  }
}

// From each page of the owner's lists, the index and the search page, every address is a
// file of the account's folder, and every fragment an id of its page: the months' pager and
// strip, the way back to the index's table of the owner's lists, the pictures and avatars.
TEST_F(OwnerPages, EveryLinkLeadsToAFileAndAnIdThatExist) {
  std::vector<std::string> pages{"index.html", "search.html"};
  for (const char* folder : {"posts", "guestbook"}) {
    for (const auto& e : std::filesystem::directory_iterator(site() / folder)) {
      pages.push_back(std::string{folder} + "/" + e.path().filename().string());
    }
  }
  ASSERT_EQ(pages.size(), 2U + 4 + 3);  // 2024-05, -04, -03 and undated; 2023-12, -06, undated
  const std::string account = std::filesystem::weakly_canonical(dir_.path()).string();
  std::set<std::string> back_to_index;
  for (const std::string& relative : pages) {
    SCOPED_TRACE(relative);
    const ParsedPage parsed = page(relative);
    const std::filesystem::path folder = (site() / relative).parent_path();
    for (const char* name : {"src", "href"}) {
      for (const std::string& value : parsed.all_attribute_values(name)) {
        SCOPED_TRACE(value);
        ASSERT_FALSE(value.empty());
        EXPECT_EQ(value.find(':'), std::string::npos);
        const std::string file = value.substr(0, value.find('#'));
        const std::filesystem::path target = file.empty() ? site() / relative : folder / file;
        ASSERT_TRUE(std::filesystem::is_regular_file(target));
        EXPECT_EQ(std::filesystem::weakly_canonical(target).string().rfind(account, 0), 0U);
        if (value.find('#') == std::string::npos || target.extension() != ".html") continue;
        const std::string id = value.substr(value.find('#') + 1);
        const auto ids = ParsedPage(testing::read_file(target)).all_attribute_values("id");
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
        if (file == "../index.html") back_to_index.insert(id);
      }
    }
  }
  EXPECT_EQ(back_to_index, (std::set<std::string>{"o-y2024", "o-y2023", "o-undated"}));
}

}  // namespace
}  // namespace loomhaven::site
