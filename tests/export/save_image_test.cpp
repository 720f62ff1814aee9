#include <gtest/gtest.h>

#include "export/save_image.h"
#include "export_fixtures.h"
#include "files/md5.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::read_file;
using testing::ScriptedHttp;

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

TEST(StringToMd5, KnownDigests) {
  EXPECT_EQ(string_to_md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(string_to_md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(string_to_md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
  EXPECT_EQ(string_to_md5(testing::shared_picture), "cc17a6675135739c52994ed168ba9ea3");
}

TEST(SaveImage, KeepsTheBodyByteForByteUnderTheCleanedName) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  const std::string body("\x89PNG\r\n\x1a\n\0\xff binary", 17);
  ScriptedHttp http([&](const HttpRequest&) { return ScriptedHttp::ok(body, ""); });

  EXPECT_TRUE(save_image(testing::fixture_services(http, status), "https://p.example/x.png",
                         dir.str(), "12:30/a?b"));

  const std::string path = dir.str() + "/12_30_a_b.jpg";
  EXPECT_EQ(read_file(path), body);
  EXPECT_EQ(status.reports(), (std::vector<testing::Report>{{"图片保存成功：" + path, "INFO"}}));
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
  ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok(std::string(4096, 'x')); });
  {
    testing::FileSizeLimit limit(100);
    save_image(testing::fixture_services(http, status), "https://p/x", dir.str(), "n");
  }
  EXPECT_EQ(read_file(dir.path() / "n.jpg"), "old");
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"n.jpg"});
  EXPECT_EQ(status.reports(),
            (std::vector<testing::Report>{{"File too large: " + dir.str() + "/n.jpg", "ERROR"}}));
}

}  // namespace
}  // namespace loomhaven
