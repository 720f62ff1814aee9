// Picture downloads through the production HTTP client against the service double on
// 127.0.0.1: what the scripted tests assume about a real transfer holds.
#include <gtest/gtest.h>

#include "export/html_export.h"
#include "export/save_image.h"
#include "export_fixtures.h"
#include "fakeqzone/fake_qzone.h"
#include "fakeqzone/pictures.h"
#include "files/md5.h"
#include "service/curl_http_client.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

// One server and one status recorder serve the whole test, so the reports add up over three saves:
// a picture that is there, a path the server does not have, and a connection refused once the
// server has stopped.
TEST(SaveImageThroughCurl, SavesTheServedBytesAndIgnoresA404) {
  fakeqzone::FakeQzone fake;
  fake.start();
  CurlHttpClient http;
  testing::TempDir dir;
  testing::RecordingStatus status;

  // The name holds two colons, which become underscores on disk; the query stays on the request
  // and leaves no trace in the file's name.
  save_image(testing::fixture_services(http, status), fake.origin() + "/pic/7.jpg!/m/?w=800",
             dir.str(), "2019-03-04 12:34:00");
  const std::string path = dir.str() + "/2019-03-04 12_34_00.jpg";
  EXPECT_EQ(testing::read_file(path), fakeqzone::keyed_png(7, 120));
  EXPECT_EQ(status.reports(), (std::vector<testing::Report>{{"图片保存成功：" + path, "INFO"}}));

  EXPECT_FALSE(save_image(testing::fixture_services(http, status),
                          fake.origin() + "/no/such/picture", dir.str(), "gone"));
  // Still the single report of the first save: a 404 gives false and a silent status, not an
  // error.
  EXPECT_EQ(status.reports().size(), 1U);
  EXPECT_EQ(testing::entries(dir.path()), std::set<std::string>{"2019-03-04 12_34_00.jpg"});

  // The plain request carries no cookie.
  const auto sent = fake.requests_to("/pic/7.jpg!/m/");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_TRUE(sent[0].cookies.empty());

  // Taken while the server runs, so that the last request goes to a port where nothing listens any
  // more.
  const std::string origin = fake.origin();
  fake.stop();
  EXPECT_FALSE(save_image(testing::fixture_services(http, status), origin + "/pic/8.jpg", dir.str(),
                          "refused"));
  const auto errors = status.messages(status::error);
  ASSERT_EQ(errors.size(), 1U);
  // The wording comes from the HTTP client, so the test asks just that there is some.
  EXPECT_FALSE(errors[0].empty());
}

TEST(ExportHtmlThroughCurl, SavesEachPictureOnceAndNeverAgain) {
  fakeqzone::FakeQzone fake;
  fake.start();
  CurlHttpClient http;
  testing::TempDir dir;
  auto list = testing::fixture_messages();
  // The addresses are changed before the records are built, and a picture's file is named by the
  // digest of its address, so the checks below hash these new values.
  list[0]->images = fake.origin() + "/pic/1.jpg?x/m&ek=1&kp=1";
  list[4]->images = fake.origin() + "/pic/2.jpg!/m/?w=800";
  const auto target = testing::target_in(dir.path(), "说说列表");

  testing::RecordingStatus first;
  report_export(export_html(to_list_records(list), target, testing::fixture_services(http, first)),
                first);
  EXPECT_EQ(first.messages(status::success).size(), 1U);
  EXPECT_TRUE(first.messages(status::error).empty());
  EXPECT_EQ(testing::read_file(dir.path() / "images" / (string_to_md5(*list[0]->images) + ".jpg")),
            fakeqzone::keyed_png(1, 120));
  EXPECT_EQ(testing::read_file(dir.path() / "images" / (string_to_md5(*list[4]->images) + ".jpg")),
            fakeqzone::keyed_png(2, 120));

  // Forgets the first run's requests. An empty list afterwards then shows that the second export
  // found both pictures in the folder by their names and asked for neither.
  fake.clear_requests();
  testing::RecordingStatus second;
  report_export(export_html(to_list_records(list), target, testing::fixture_services(http, second)),
                second);
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_EQ(second.messages(status::success).size(), 1U);
}

}  // namespace
}  // namespace loomhaven
