#include <gtest/gtest.h>
#include <gumbo.h>

#include "export/html_export.h"
#include "export/html_page.h"
#include "export_fixtures.h"
#include "files/md5.h"
#include "files/picture_name.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::data_path;
using testing::read_file;
using testing::ScriptedHttp;

// The file name, without its extension, that the export gives testing::shared_picture. It is
// derived from the whole address, so a change to that fixture needs a new value here.
const std::string picture_digest = "cc17a6675135739c52994ed168ba9ea3";

// The body repeats the requested address, so a saved file shows which request filled it. The
// status is captured by value because the handler is used after this function has returned.
ScriptedHttp serving_pictures(long status = 200) {
  return ScriptedHttp(
      [status](const HttpRequest& r) { return ScriptedHttp::ok("JPEG of " + r.url, "", status); });
}

// export_html finishes before report_export starts, so whatever the export reports about single
// pictures comes ahead of the closing success or error lines. With a null cancel the export runs
// without a way to be stopped.
void run_export(const std::vector<MessagePtr>& list, const ExportTarget& target, HttpClient& http,
                StatusSink& status, const Cancellation* cancel = nullptr) {
  report_export(
      export_html(to_list_records(list), target, testing::fixture_services(http, status, cancel)),
      status);
}

// Text that already looks like an entity is escaped again: "&amp;" becomes "&amp;amp;", so the
// browser shows what was typed. Apostrophes, backslashes and Chinese characters pass through
// unchanged.
TEST(EscapeHtml, EveryAmpersandAndTheThreeOthers) {
  EXPECT_EQ(escape_html("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(escape_html("&amp;"), "&amp;amp;");
  EXPECT_EQ(escape_html("中文 \\"), "中文 \\");
}

// The separator is used only between the folder and the file name; the slash in "./images" stays
// even when the separator is a backslash.
TEST(PictureNames, DigestOfTheAddressAndOnlyHttpAddressesAreRemote) {
  EXPECT_EQ(picture_reference(testing::shared_picture, "/"), "./images/" + picture_digest + ".jpg");
  EXPECT_EQ(picture_reference(testing::shared_picture, "\\"),
            "./images\\" + picture_digest + ".jpg");
  EXPECT_TRUE(is_remote_picture("http://a/b.jpg"));
  EXPECT_TRUE(is_remote_picture("https://a/b.jpg"));
  for (const char* value : {"ftp://x/http.jpg", "local/pic.jpg", "see http://a", "HTTPS//", ""}) {
    EXPECT_FALSE(is_remote_picture(value)) << value;
  }
}

TEST(ExportHtml, MatchesTheFixtureAndDownloadsEachDistinctPictureOnce) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    testing::TempDir dir;
    testing::RecordingStatus status;
    auto http = serving_pictures();
    run_export(testing::fixture_messages(), testing::target_in(dir.path(), "说说列表", eol), http,
               status);

    const std::string page = dir.str() + "/12345_说说列表_data.html";
    const std::string expected = read_file(data_path("messages.html"));
    EXPECT_EQ(read_file(page), eol == "\n" ? expected : testing::with_crlf(expected));
    ASSERT_EQ(http.count(), 1U);
    EXPECT_EQ(http.requests()[0].url, testing::shared_picture);
    const std::string picture = dir.str() + "/images/" + picture_digest + ".jpg";
    EXPECT_EQ(read_file(picture), std::string{"JPEG of "} + testing::shared_picture);
    EXPECT_EQ(status.reports(), (std::vector<testing::Report>{
                                    {"图片保存成功：" + picture, "INFO"},
                                    {"导出成功 请查看 " + page, "SUCCESS"},
                                }));
  }
}

// The page points at the local copies in images, but the records in memory must not be rewritten
// to match, since they are shared with whoever else holds the list.
TEST(ExportHtml, LiveRecordsKeepTheirRemoteAddresses) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  auto http = serving_pictures();
  const auto live = testing::fixture_messages();
  // A second, separate build of the same list. A change made through the pointers in live cannot
  // reach it, so it still holds the original values.
  const auto pristine = testing::fixture_messages();
  std::vector<UserPtr> authors;
  for (const auto& m : live) authors.push_back(m->user);
  run_export(live, testing::target_in(dir.path(), "说说列表"), http, status);
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(live[i]->images, pristine[i]->images);
    EXPECT_EQ(live[i]->user, authors[i]);  // the same shared record, not a replacement
    if (live[i]->user) {
      EXPECT_EQ(live[i]->user->avatar_url, pristine[i]->user->avatar_url);
    }
  }
}

// Existence alone decides: a file of zero bytes under the right name counts as saved. The page
// still equals the fixture, because the name it refers to comes from the address and not from the
// file's content.
TEST(ExportHtml, APictureOnDiskIsNeverFetchedAgainEvenWhenEmpty) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "images");
  testing::write_file(dir.path() / "images" / (picture_digest + ".jpg"), "");
  testing::RecordingStatus status;
  auto http = serving_pictures();
  run_export(testing::fixture_messages(), testing::target_in(dir.path(), "说说列表"), http, status);
  EXPECT_EQ(http.count(), 0U);
  EXPECT_EQ(read_file(dir.path() / "12345_说说列表_data.html"),
            read_file(data_path("messages.html")));
  EXPECT_EQ(status.messages(status::success).size(), 1U);
  EXPECT_TRUE(status.messages(status::error).empty());
}

TEST(ExportHtml, MissingPicturesStillGiveThePageAndAreCountedThenFetchedNextTime) {
  testing::TempDir dir;
  auto list = testing::fixture_messages();
  // Replaces the ftp value with a fetchable address. Three cards now have remote pictures but only
  // two addresses differ, hence the 2 in the counts below.
  list[3]->images = "http://pics.example/other.png";
  const auto target = testing::target_in(dir.path(), "说说列表");
  const std::string page = dir.str() + "/12345_说说列表_data.html";
  {
    testing::RecordingStatus status;
    auto http = serving_pictures(404);
    run_export(list, target, http, status);
    EXPECT_EQ(http.count(), 2U);  // once per distinct address, not once per card
    EXPECT_EQ(status.reports(), (std::vector<testing::Report>{
                                    {"导出成功 请查看 " + page, "SUCCESS"},
                                    {"有 2 张图片未能保存，再次导出时会重新下载", "ERROR"},
                                }));
    // The body of a 404 answer must not be stored. A file left here would pass for a saved
    // picture, and the second round would not ask for it again.
    EXPECT_TRUE(testing::entries(dir.path() / "images").empty());
    // The page uses the local name even while the file is missing, so the picture appears there as
    // soon as a later export has saved it.
    EXPECT_NE(read_file(page).find("./images/" + picture_digest + ".jpg"), std::string::npos);
  }
  {
    // Second round in the same folder with a fresh client and sink, so the counts belong to this
    // run alone. Both pictures are now fetched and no error remains.
    testing::RecordingStatus status;
    auto http = serving_pictures();
    run_export(list, target, http, status);
    EXPECT_EQ(http.count(), 2U);
    EXPECT_EQ(testing::entries(dir.path() / "images").size(), 2U);
    EXPECT_TRUE(status.messages(status::error).empty());
  }
}

// A picture whose request fails, or is given up at its time or size limit, is reported
// with the reason, counted as missing, and fetched again by the next export.
TEST(ExportHtml, AFailedOrGivenUpPictureIsMissingAndTheNextExportTriesAgain) {
  // One failure without a kind, then three that carry one. The export treats them alike: the
  // message is passed on and the picture counts as missing.
  const std::vector<HttpError> failures = {
      HttpError("Could not connect to server"),
      HttpError("the answer took longer than 60000 ms in all", HttpFailure::deadline),
      HttpError("no data received for 20000 ms", HttpFailure::stalled),
      HttpError("The answer is larger than 32 MiB", HttpFailure::too_large),
  };
  for (const HttpError& failure : failures) {
    SCOPED_TRACE(failure.what());
    testing::TempDir dir;
    const auto target = testing::target_in(dir.path(), "说说列表");
    testing::RecordingStatus status;
    // The return type has to be spelled out, because a lambda that only throws would otherwise be
    // deduced to return void.
    ScriptedHttp failing([&failure](const HttpRequest&) -> HttpResponse { throw failure; });
    run_export(testing::fixture_messages(), target, failing, status);
    // The reason is reported first, then the count. A 404 answer, by contrast, adds no line of its
    // own and shows up only in the count.
    EXPECT_EQ(
        status.messages(status::error),
        (std::vector<std::string>{failure.what(), "有 1 张图片未能保存，再次导出时会重新下载"}));
    EXPECT_EQ(status.messages(status::success).size(), 1U);
    EXPECT_TRUE(testing::entries(dir.path() / "images").empty());

    // The failed run left nothing in images, so this one asks for the picture again; the new sink
    // and client keep the two runs apart.
    testing::RecordingStatus again;
    auto serving = serving_pictures();
    run_export(testing::fixture_messages(), target, serving, again);
    EXPECT_EQ(serving.count(), 1U);
    EXPECT_EQ(testing::entries(dir.path() / "images").size(), 1U);
  }
}

// The three numbers are pictures dealt with, pictures to fetch and pictures missing. The listener
// hears {0, 2, 0} before the first request, {1, 2, 0} after the shared picture is saved, and {2,
// 2, 1} after the 404.
TEST(ExportHtml, ProgressCountsThePicturesToFetchAsEachIsDealtWith) {
  testing::TempDir dir;
  auto list = testing::fixture_messages();
  list[1]->images = "http://pics.example/gone.png";
  list[2]->images = "http://pics.example/on-disk.png";
  std::filesystem::create_directory(dir.path() / "images");
  // picture_file_name gives the name the export itself looks for, so this file makes the third
  // message's picture count as already saved.
  testing::write_file(dir.path() / "images" / picture_file_name(*list[2]->images), "saved");
  testing::RecordingStatus status;
  ScriptedHttp http([](const HttpRequest& r) {
    return ScriptedHttp::ok("JPEG", "", r.url.ends_with("gone.png") ? 404 : 200);
  });
  std::vector<PictureProgress> told;
  export_html(to_list_records(list), testing::target_in(dir.path(), "说说列表"),
              testing::fixture_services(http, status, nullptr,
                                        [&told](const PictureProgress& p) { told.push_back(p); }));
  // The shared picture (twice in the list) and the one that is gone; the one on disk is
  // not counted.
  EXPECT_EQ(told, (std::vector<PictureProgress>{{0, 2, 0}, {1, 2, 0}, {2, 2, 1}}));

  // Nothing to fetch: nothing to tell.
  told.clear();
  std::filesystem::remove(dir.path() / "images" /
                          picture_file_name("http://pics.example/gone.png"));
  // The picture that answered 404 was not saved and would be fetched again, so its address has to
  // leave the list. The shared picture is on disk from the first export, the other one from the
  // start.
  list[1]->images.reset();
  export_html(to_list_records(list), testing::target_in(dir.path(), "说说列表"),
              testing::fixture_services(http, status, nullptr,
                                        [&told](const PictureProgress& p) { told.push_back(p); }));
  // With nothing to fetch the listener is not called at all, not even with zeros.
  EXPECT_TRUE(told.empty());
}

// The list holds three distinct remote addresses: the shared one, second.png and third.png.
// Cancelling inside the first request does not discard that answer, so two pictures are missing
// rather than three, and the client has seen one request.
TEST(ExportHtml, ACancellationMidWayLeavesTheRestMissingAndUnrequested) {
  testing::TempDir dir;
  auto list = testing::fixture_messages();
  list[1]->images = "http://pics.example/second.png";
  list[2]->images = "http://pics.example/third.png";
  testing::RecordingStatus status;
  Cancellation cancel;
  ScriptedHttp http([&cancel](const HttpRequest&) {
    cancel.cancel();  // the user leaves while the first picture comes in
    return ScriptedHttp::ok("JPEG", "");
  });
  std::vector<PictureProgress> told;
  // The result is kept here so that pictures_missing can be checked as well as the report made
  // from it.
  const ExportResult result = export_html(
      to_list_records(list), testing::target_in(dir.path(), "说说列表"),
      testing::fixture_services(http, status, &cancel,
                                [&told](const PictureProgress& p) { told.push_back(p); }));
  EXPECT_EQ(result.pictures_missing, 2U);
  report_export(result, status);
  EXPECT_EQ(http.count(), 1U);
  // Pictures skipped after the cancellation still count as dealt with, so the progress ends at 3
  // of 3, with 2 missing.
  EXPECT_EQ(told.back(), (PictureProgress{3, 3, 2}));
  EXPECT_EQ(status.messages(status::error),
            (std::vector<std::string>{"有 2 张图片未能保存，再次导出时会重新下载"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "12345_说说列表_data.html"));
}

// Here the cancellation is set before the export begins. It stops the downloads, not the export:
// the page is written, and the fixture's one remote picture is counted as missing.
TEST(ExportHtml, ACancelledExportRequestsNothingMoreButWritesThePage) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  auto http = serving_pictures();
  Cancellation cancel;
  cancel.cancel();
  run_export(testing::fixture_messages(), testing::target_in(dir.path(), "说说列表"), http, status,
             &cancel);
  EXPECT_EQ(http.count(), 0U);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "12345_说说列表_data.html"));
  EXPECT_EQ(status.messages(status::error),
            (std::vector<std::string>{"有 1 张图片未能保存，再次导出时会重新下载"}));
}

// ---- the page as a browser's parser reads it ----

std::vector<const GumboNode*> element_children(const GumboNode* node) {
  // The parser also keeps the whitespace between tags as nodes. Leaving out everything but
  // elements lets the test count and index children as the page's structure has them. The pointers
  // belong to the parse output and are valid only while it lives.
  std::vector<const GumboNode*> out;
  // v is a union, so its element member may be read only when the node is an element. Callers pass
  // the root or nodes that came out of this function.
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_ELEMENT) out.push_back(child);
  }
  return out;
}

std::string tag(const GumboNode* node) { return gumbo_normalized_tagname(node->v.element.tag); }

std::string attr(const GumboNode* node, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  return a == nullptr ? "<none>" : a->value;
}

// The names come in the order they stand in the tag, so a test can check the order of attributes
// as well as their presence.
std::vector<std::string> attribute_names(const GumboNode* node) {
  std::vector<std::string> names;
  const GumboVector& attrs = node->v.element.attributes;
  for (unsigned i = 0; i < attrs.length; ++i) {
    names.emplace_back(static_cast<const GumboAttribute*>(attrs.data[i])->name);
  }
  return names;
}

// Joins only the text directly inside the node, not that of nested elements. Entities are already
// decoded by the parser. Text made of nothing but whitespace has a node type of its own, so both
// types are needed; an element without text gives "".
std::string text_of(const GumboNode* node) {
  std::string text;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
      text += child->v.text.text;
    }
  }
  return text;
}

// Walks down from the root to head and body, then to the container, its cards and the three parts
// of each card. Sizes that are indexed into are mostly checked with ASSERT first, since going on
// after a wrong count would read past the end of a vector.
TEST(ExportHtml, ParsedPageHasTheCardsValuesAndPicturesOnDisk) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  auto http = serving_pictures();
  const auto list = testing::fixture_messages();
  run_export(list, testing::target_in(dir.path(), "说说列表"), http, status);
  const std::string page = read_file(dir.path() / "12345_说说列表_data.html");

  // The output must be destroyed with the options it was parsed with, and gumbo_parse uses the
  // default ones. The tree refers back to the text it was parsed from, so page is declared first
  // and outlives it.
  std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> out(
      gumbo_parse(page.c_str()),
      [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
  ASSERT_TRUE(out->document->v.document.has_doctype);
  const GumboNode* html = out->root;
  EXPECT_EQ(attr(html, "lang"), "en");
  const auto top = element_children(html);
  ASSERT_EQ(top.size(), 2U);

  const auto head = element_children(top[0]);
  ASSERT_EQ(head.size(), 4U);
  EXPECT_EQ(attr(head[0], "charset"), "UTF-8");
  EXPECT_EQ(attr(head[1], "name"), "viewport");
  EXPECT_EQ(attr(head[1], "content"), "width=device-width, initial-scale=1.0");
  EXPECT_EQ(text_of(head[2]), "Exported Data");
  ASSERT_EQ(tag(head[3]), "style");
  std::vector<std::string> selectors;
  const std::string css = text_of(head[3]);
  // close is the position of the last "}", or 0 before the first rule. Each pass takes the text
  // between there and the next "{" and trims it, so "body {" gives "body". Pairing each "{" with
  // the next "}" works for flat rules only; a nested block would need a real parser. The loop ends
  // when no "{" is left.
  for (std::size_t close = 0, brace; (brace = css.find('{', close)) != std::string::npos;) {
    const std::size_t start = css.find_first_not_of(" \n", close == 0 ? 0 : close + 1);
    selectors.push_back(css.substr(start, css.find_last_not_of(' ', brace - 1) - start + 1));
    close = css.find('}', brace);
  }
  EXPECT_EQ(selectors,
            (std::vector<std::string>{"body", ".card-container", ".card", ".card-header", ".avatar",
                                      ".user-info", ".nickname", ".time", ".card-content", ".text",
                                      ".card-image", ".card-footer", ".comments", ".comments:hover",
                                      ".card:hover"}));

  const auto body = element_children(top[1]);
  ASSERT_EQ(body.size(), 1U);
  EXPECT_EQ(attr(body[0], "class"), "card-container");
  const auto cards = element_children(body[0]);
  // Every message has a card, in list order, including the one without an author and the one
  // without content. The loop below relies on this to compare card i with message i.
  ASSERT_EQ(cards.size(), list.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const Message& m = *list[i];
    EXPECT_EQ(attr(cards[i], "class"), "card");
    const auto parts = element_children(cards[i]);
    ASSERT_EQ(parts.size(), 3U);
    const auto header = element_children(parts[0]);
    ASSERT_EQ(header.size(), 2U);
    EXPECT_EQ(attribute_names(header[0]), (std::vector<std::string>{"src", "alt", "class"}));
    // A message without an author shows the placeholder picture and an empty name.
    EXPECT_EQ(attr(header[0], "src"),
              m.user ? m.user->avatar_url : "https://via.placeholder.com/50");
    const auto info = element_children(header[1]);
    ASSERT_EQ(info.size(), 2U);
    EXPECT_EQ(text_of(info[0]), m.user ? m.user->username : "");
    EXPECT_EQ(text_of(info[1]), m.time->to_text());

    const auto content = element_children(parts[1]);
    EXPECT_EQ(attr(content[0], "class"), "text");
    // An HTML parser turns "\r" into a newline, so the second message's text cannot come back as
    // it was written and is left out. Missing content is skipped too.
    if (m.content && m.content->find('\r') == std::string::npos) {
      EXPECT_EQ(text_of(content[0]), *m.content);
    }
    const bool has_picture = m.images && !m.images->empty();
    // The text element is there even when the message has no content. The picture element follows
    // it only for a value that is set and not empty.
    ASSERT_EQ(content.size(), has_picture ? 2U : 1U);
    if (has_picture) {
      EXPECT_EQ(attribute_names(content[1]), (std::vector<std::string>{"src", "alt", "class"}));
      const std::string src = attr(content[1], "src");
      // A remote address has become a path relative to the page, such as "./images/" and the
      // digest name, which must lead to a file on disk. Other values, such as "local/pic.jpg", go
      // into src untouched.
      if (is_remote_picture(*m.images)) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / src)) << src;
      } else {
        EXPECT_EQ(src, *m.images);
      }
    }
    const auto footer = element_children(parts[2]);
    EXPECT_EQ(attr(parts[2], "class"), "card-footer");
    // The footer itself is present on each card. A comment without text still gets its element,
    // with nothing in it, which differs from having no comment at all.
    ASSERT_EQ(footer.size(), m.comment ? 1U : 0U);
    if (m.comment) {
      EXPECT_EQ(text_of(footer[0]), m.comment->content.value_or(""));
    }
  }
}

TEST(ExportHtml, PeopleInTheListAreSkipped) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  auto http = serving_pictures();
  // One person and one message in the same list: the page has cards for messages only, so exactly
  // one is expected.
  std::vector<ListRecord> records = {testing::fixture_people()[0], testing::fixture_messages()[1]};
  report_export(export_html(records, testing::target_in(dir.path(), "其他列表"),
                            testing::fixture_services(http, status)),
                status);
  const std::string page = read_file(dir.path() / "12345_其他列表_data.html");
  std::size_t cards = 0;
  // The closing quote in the search text keeps "card-container" and "card-header" from being
  // counted. Moving on by one character after a match stops the same card from being found again.
  for (std::size_t at = 0; (at = page.find("<div class=\"card\">", at)) != std::string::npos;
       ++at) {
    ++cards;
  }
  EXPECT_EQ(cards, 1U);
}

}  // namespace
}  // namespace loomhaven
