/*
 * Runs export_site against a temporary folder and reads back what lands on disk, with a scripted
 * HTTP client in place of the network and a recorder for the status messages. The runs cover an
 * online export and its repeat, an offline one, and ones that fail. Results are judged by the
 * files, the requests made and the messages recorded, as failures are expected to arrive as
 * messages. The repeat depends on the folder the first export filled, so their order matters.
 */
#include <gtest/gtest.h>

#include "export/export_records.h"
#include "export/html_export.h"
#include "files/picture_name.h"
#include "site/site_export.h"
#include "site_fixture.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::make_user;
using loomhaven::testing::RecordingStatus;
using loomhaven::testing::ScriptedHttp;

using testing::picture;
using testing::small_lists;

// The body names the address it was asked for, so a saved file shows which request filled it.
ScriptedHttp serving() {
  return ScriptedHttp([](const HttpRequest& r) { return ScriptedHttp::ok("bytes of " + r.url); });
}

// Sorted so that the order of requests does not matter, but with duplicates kept, so an avatar
// fetched twice makes the comparison fail.
std::vector<std::string> urls(const ScriptedHttp& http) {
  std::vector<std::string> out;
  for (const HttpRequest& r : http.requests()) out.push_back(r.url);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ExportSite, SavesEachPictureAndAvatarOnceThenWritesTheSite) {
  testing::TempDir dir;
  const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
  auto http = serving();
  RecordingStatus status;
  export_site(small_lists(), dir.str(), ExportServices{&http, endpoints, status});

  std::vector<std::string> expected{picture, endpoints.avatar_url("12345"),
                                    endpoints.avatar_url("222")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(urls(http), expected);
  EXPECT_EQ(testing::read_file(dir.path() / "images" / picture_file_name(picture)),
            std::string{"bytes of "} + picture);
  EXPECT_EQ(testing::read_file(dir.path() / "avatars" / "222.jpg"),
            "bytes of " + endpoints.avatar_url("222"));
  const std::string month = testing::read_file(dir.path() / "site" / "says" / "2020-01.html");
  EXPECT_NE(month.find("../../images/" + picture_file_name(picture)), std::string::npos);
  EXPECT_NE(month.find("../../avatars/12345.jpg"), std::string::npos);
  EXPECT_TRUE(status.contains("导出成功 请查看 " + (dir.path() / "site" / "index.html").string(),
                              status::success));
  EXPECT_TRUE(status.messages(status::error).empty());

  // Everything is on disk now: the next export asks for nothing and changes no page.
  auto again = serving();
  // A new client and recorder are used so that the zero requests and the message belong to the
  // second run alone.
  RecordingStatus second;
  export_site(small_lists(), dir.str(), ExportServices{&again, endpoints, second});
  EXPECT_EQ(again.count(), 0U);
  EXPECT_TRUE(second.contains("网站已写入：更新 0 个文件，9 个未变", status::info));
}

TEST(ExportSite, OfflineItRequestsNothingAndTakesKeptAvatars) {
  testing::TempDir dir;
  RecordingStatus status;
  std::vector<std::string> asked;
  // An empty optional means no avatar is kept: 222 gets a file with these bytes, 12345 gets none.
  // The calls are recorded to show that both are looked up, and once each.
  const StoredAvatars kept = [&asked](std::string_view uin) -> std::optional<std::string> {
    asked.emplace_back(uin);
    if (uin == "222") return std::string{"kept avatar"};
    return std::nullopt;
  };
  const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
  export_site(small_lists(), dir.str(), ExportServices{nullptr, endpoints, status}, kept);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"12345", "222"}));
  EXPECT_EQ(testing::read_file(dir.path() / "avatars" / "222.jpg"), "kept avatar");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "avatars" / "12345.jpg"));
  const std::string month = testing::read_file(dir.path() / "site" / "says" / "2020-01.html");
  EXPECT_NE(month.find("图片未保存到本地"), std::string::npos);
  EXPECT_TRUE(status.messages(status::error).empty());
}

TEST(ExportSite, FailuresAreReportedNotThrown) {
  struct Case {
    std::string name;
    // A function, because the temporary folder does not exist until the loop runs the case. The
    // second case also uses the call to put a plain file where the site's directory has to be.
    std::function<std::string(const std::filesystem::path&)> folder;
    std::string starts_with;
  };
  const std::vector<Case> cases{
      {"no output folder", [](const std::filesystem::path&) { return std::string{}; },
       std::string{no_output_folder_text}},
      {"a file where the site goes",
       [](const std::filesystem::path& p) {
         testing::write_file(p / "site", "x");
         return p.string();
       },
       "导出失败 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    RecordingStatus status;
    const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
    export_site(small_lists(), c.folder(dir.path()), ExportServices{nullptr, endpoints, status});
    const auto errors = status.messages(status::error);
    // Stops the test before errors[0] could be read from an empty vector, and holds a failed
    // export to a single error message.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].rfind(c.starts_with, 0), 0U) << errors[0];
    EXPECT_TRUE(status.messages(status::success).empty());
  }
}

}  // namespace
}  // namespace loomhaven::site
