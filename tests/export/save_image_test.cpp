/*
 * Runs the picture savers against scripted HTTP answers and a temporary folder, and checks the
 * outcome from three sides: what is on disk, what was requested and what was reported. The
 * scripted client and the recorder are handed over together through the fixture services, and each
 * test reads the results back from those same two objects. Name cleaning and the digest are pinned
 * first, since file names rest on them. The tests after that cover one address, then a list of
 * addresses tried in order, where a failed request leads to the next address but a failed write
 * does not.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "export/save_image.h"
#include "export_fixtures.h"
#include "files/md5.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::read_file;
using testing::ScriptedHttp;

// The replacement is one for one and never merges neighbours: "a::b" gives two underscores, and
// the nine characters in a row give nine. Spaces at the ends, dots and Chinese text pass through,
// so a cleaned name can still begin or end with a space.
TEST(CleanFileName, ReplacesEachOfTheNineCharactersAndNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"12:30/a?b", "12_30_a_b"},
      {"<>:\"/\\|?*", "_________"},
      {"2019-03-04 12:34:00.250000", "2019-03-04 12_34_00.250000"},
      {" 中文 ..  ", " 中文 ..  "},
      {"a::b", "a__b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_file_name(c.in), c.out) << c.in;
}

// The digest is taken over the bytes of the text and written as 32 lowercase hex digits. Exported
// pictures are found again by this name, so any change to it would make a later export miss those
// already saved.
TEST(StringToMd5, KnownDigests) {
  EXPECT_EQ(string_to_md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(string_to_md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(string_to_md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
  EXPECT_EQ(string_to_md5(testing::shared_picture), "cc17a6675135739c52994ed168ba9ea3");
}

TEST(SaveImage, KeepsTheBodyByteForByteUnderTheCleanedName) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  // The length is given because the body holds a zero byte: 10 bytes up to and including \xff,
  // then 7 for " binary", make 17. Built without it, the string would stop after 8 bytes and the
  // test would no longer show that binary data survives.
  const std::string body("\x89PNG\r\n\x1a\n\0\xff binary", 17);
  ScriptedHttp http([&](const HttpRequest&) { return ScriptedHttp::ok(body, ""); });

  // The address ends in .png, yet the file checked below ends in .jpg: the extension is fixed and
  // follows neither the address nor the body.
  EXPECT_TRUE(save_image(testing::fixture_services(http, status), "https://p.example/x.png",
                         dir.str(), "12:30/a?b"));

  const std::string path = dir.str() + "/12_30_a_b.jpg";
  EXPECT_EQ(read_file(path), body);
  EXPECT_EQ(status.reports(), (std::vector<testing::Report>{{"图片保存成功：" + path, "INFO"}}));
  // The folder holds the finished picture alone, so no temporary file outlives the save.
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"12_30_a_b.jpg"});

  // One plain GET: no browser headers, no cookies, redirects followed, time limits set.
  ASSERT_EQ(http.count(), 1U);
  const HttpRequest request = http.requests()[0];
  EXPECT_EQ(request.url, "https://p.example/x.png");
  EXPECT_TRUE(request.query.empty());
  EXPECT_TRUE(request.headers.empty());
  EXPECT_TRUE(request.cookies.empty());
  EXPECT_TRUE(request.follow_redirects);
  EXPECT_EQ(testing::limits_of(request), default_limits(RequestKind::picture));
}

TEST(SaveImage, SameNameReplacesTheEarlierPicture) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  // Numbers the answers, so the content of the file tells which of the two downloads it came from.
  int n = 0;
  ScriptedHttp http(
      [&](const HttpRequest&) { return ScriptedHttp::ok("picture " + std::to_string(++n)); });
  save_image(testing::fixture_services(http, status), "https://p/1", dir.str(),
             "2019-03-04 12:34:00");
  save_image(testing::fixture_services(http, status), "https://p/2", dir.str(),
             "2019-03-04 12:34:00");
  EXPECT_EQ(read_file(dir.path() / "2019-03-04 12_34_00.jpg"), "picture 2");
  EXPECT_EQ(testing::entries(dir.path()).size(), 1U);
}

// A body comes with each of these answers, so it is the status alone that stops the write. Even
// 201 and 204, which count as success in HTTP, save nothing.
TEST(SaveImage, OnlyStatus200WritesAFileOtherStatusesAreSilent) {
  for (const long code : {201L, 204L, 301L, 404L, 500L}) {
    testing::TempDir dir;
    testing::RecordingStatus status;
    ScriptedHttp http([&](const HttpRequest&) { return ScriptedHttp::ok("body", "", code); });
    EXPECT_FALSE(
        save_image(testing::fixture_services(http, status), "https://p/x", dir.str(), "name"));
    EXPECT_TRUE(testing::entries(dir.path()).empty()) << code;
    EXPECT_TRUE(status.reports().empty()) << code;
  }
}

TEST(SaveImage, FailuresAreReportedWithTheirOwnText) {
  testing::TempDir dir;
  {
    testing::RecordingStatus status;
    ScriptedHttp http(
        [](const HttpRequest&) -> HttpResponse { throw HttpError("Couldn't connect to server"); });
    EXPECT_FALSE(
        save_image(testing::fixture_services(http, status), "https://p/x", dir.str(), "n"));
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{{"Couldn't connect to server", "ERROR"}}));
  }
  {
    // The folder must exist; it is not made.
    testing::RecordingStatus status;
    ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok("x"); });
    // The report below names the final path inside this folder, not a temporary one.
    const auto missing = dir.path() / "missing";
    EXPECT_FALSE(
        save_image(testing::fixture_services(http, status), "https://p/x", missing.string(), "n"));
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{
                  {"No such file or directory: " + missing.string() + "/n.jpg", "ERROR"}}));
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  {
    // No output folder: nothing is requested, nothing lands at the root.
    testing::RecordingStatus status;
    ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok("x"); });
    // Joined to an empty folder, the name would give a path directly under the root. It is an
    // unusual name so that the existence check further down cannot meet a file that was there for
    // another reason.
    EXPECT_FALSE(save_image(testing::fixture_services(http, status), "https://p/x", "",
                            "loomhaven-test-never"));
    EXPECT_EQ(http.count(), 0U);
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{{std::string{no_output_folder_text}, "ERROR"}}));
    EXPECT_FALSE(std::filesystem::exists("/loomhaven-test-never.jpg"));
  }
  EXPECT_TRUE(testing::entries(dir.path()).empty());
}

TEST(SaveImage, AWriteFailureKeepsTheEarlierPicture) {
  testing::TempDir dir;
  testing::write_file(dir.path() / "n.jpg", "old");
  testing::RecordingStatus status;
  // The body of 4096 bytes is well over the limit of 100 set below, so the download succeeds and
  // the write is what fails.
  ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok(std::string(4096, 'x')); });
  {
    // Held in a block of its own so that the limit covers the save and no more.
    testing::FileSizeLimit limit(100);
    save_image(testing::fixture_services(http, status), "https://p/x", dir.str(), "n");
  }
  EXPECT_EQ(read_file(dir.path() / "n.jpg"), "old");
  // The half-written data is gone too: the earlier picture is the one entry left.
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"n.jpg"});
  EXPECT_EQ(status.reports(),
            (std::vector<testing::Report>{{"File too large: " + dir.str() + "/n.jpg", "ERROR"}}));
}

// One picture offered at several sizes: each answer decides whether the next is asked for,
// and only a picture no size gives is reported as failed.
TEST(SaveFirstImage, TheNextAddressOnlyAfterOneFailsAndOneReportAtMost) {
  // The defaults describe a good answer, so a case lists just the addresses that go wrong. With a
  // refusal text the request throws before the status is used, which is why those entries carry 0.
  struct Answer {
    long status = 200;
    const char* refused = nullptr;  // the request fails with this text
  };
  struct Case {
    const char* what;
    std::map<std::string, Answer> answers;
    std::vector<std::string> asked;
    // The address whose body must end up in the file, or nothing when no size gives the picture.
    std::optional<std::string> saved_from;
    std::vector<testing::Report> errors;
  } cases[] = {
      {"the first answers", {}, {"https://p/a"}, "https://p/a", {}},
      {"refused with a status, then an answer",
       {{"https://p/a", {404}}},
       {"https://p/a", "https://p/b"},
       "https://p/b",
       {}},
      {"a failed request, then an answer",
       {{"https://p/a", {0, "reset"}}},
       {"https://p/a", "https://p/b"},
       "https://p/b",
       {}},
      {"none answers: the last failure is told",
       {{"https://p/a", {0, "reset"}}, {"https://p/b", {500}}, {"https://p/c", {0, "timeout"}}},
       {"https://p/a", "https://p/b", "https://p/c"},
       std::nullopt,
       {{"timeout", "ERROR"}}},
      {"none answers, the last with a status: the failed request is told",
       {{"https://p/a", {0, "reset"}}, {"https://p/b", {404}}, {"https://p/c", {404}}},
       {"https://p/a", "https://p/b", "https://p/c"},
       std::nullopt,
       {{"reset", "ERROR"}}},
      {"every size refused with a status: nothing to tell",
       {{"https://p/a", {403}}, {"https://p/b", {403}}, {"https://p/c", {403}}},
       {"https://p/a", "https://p/b", "https://p/c"},
       std::nullopt,
       {}},
  };
  // All three are offered in each case, so a shorter list of requests shows that the tries stopped
  // at the first good answer.
  const std::vector<std::string> addresses = {"https://p/a", "https://p/b", "https://p/c"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::RecordingStatus status;
    ScriptedHttp http([&c](const HttpRequest& r) {
      const auto found = c.answers.find(r.url);
      const Answer answer = found == c.answers.end() ? Answer{} : found->second;
      if (answer.refused != nullptr) throw HttpError(answer.refused);
      // The body names its own address, which lets the saved file prove which size was kept.
      return ScriptedHttp::ok("from " + r.url, "", answer.status);
    });
    const bool saved =
        save_first_image(testing::fixture_services(http, status), addresses, dir.str(), "pic");
    std::vector<std::string> asked;
    for (const HttpRequest& r : http.requests()) {
      asked.push_back(r.url);
      EXPECT_EQ(testing::limits_of(r), default_limits(RequestKind::picture));
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(saved, c.saved_from.has_value());
    const std::string file = dir.str() + "/pic.jpg";
    if (c.saved_from) {
      EXPECT_EQ(read_file(file), "from " + *c.saved_from);
      // An earlier failure is dropped once a later size works: "reset" from the first address and
      // a picture from the second leave this one report.
      EXPECT_EQ(status.reports(),
                (std::vector<testing::Report>{{"图片保存成功：" + file, "INFO"}}));
    } else {
      EXPECT_FALSE(std::filesystem::exists(file));
      // The last failure that has a text is the one told, and a bare status does not wipe it out.
      // Thus "reset", 500, "timeout" gives "timeout", while "reset", 404, 404 still gives "reset",
      // and three times 403 gives nothing.
      EXPECT_EQ(status.reports(), c.errors);
    }
  }
}

// A write failure is kept apart from a failed request. Both addresses would answer with the same
// oversized body, so the count of one request shows that the second was never tried.
TEST(SaveFirstImage, AFileThatCannotBeWrittenEndsTheTries) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok(std::string(4096, 'x')); });
  const std::vector<std::string> addresses = {"https://p/a", "https://p/b"};
  {
    testing::FileSizeLimit limit(100);
    EXPECT_FALSE(
        save_first_image(testing::fixture_services(http, status), addresses, dir.str(), "n"));
  }
  EXPECT_EQ(http.count(), 1U) << "another size would fail the same way";
  EXPECT_EQ(status.reports(),
            (std::vector<testing::Report>{{"File too large: " + dir.str() + "/n.jpg", "ERROR"}}));
}

}  // namespace
}  // namespace loomhaven
