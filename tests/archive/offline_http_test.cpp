/*
 * Checks that pictures already in an archive's folder can be served in place of the network. A
 * file is planted under the name derived from its address, then looked up directly, requested
 * through the offline client, and finally saved through the ordinary image saving with that client
 * behind it. Whatever the folder does not hold must end in an HttpError or a failed save.
 */
#include <gtest/gtest.h>

#include "archive/local_pictures.h"
#include "archive/offline_http.h"
#include "archive_fixtures.h"
#include "export/export_fixtures.h"
#include "export/html_export.h"
#include "export/save_image.h"
#include "files/picture_name.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::write_bytes;

TEST(OfflineHttp, AnswersPicturesTheFolderHoldsAndRefusesEverythingElse) {
  testing::TempDir dir;
  const std::string held = "https://pic.example/held.jpg?w=1";
  fs::create_directories(dir.path() / "images");
  write_bytes(dir.path() / "images" / picture_file_name(held), "picture bytes");
  ASSERT_EQ(local_picture(dir.path(), held), dir.path() / "images" / picture_file_name(held));
  EXPECT_FALSE(local_picture(dir.path(), "https://pic.example/other.jpg"));
  // An empty folder path finds nothing, even for a picture held elsewhere.
  EXPECT_FALSE(local_picture({}, held));

  OfflineHttpClient http(dir.path());
  HttpRequest request;
  request.url = held;
  const HttpResponse response = http.get(request);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "picture bytes");

  for (const std::string& url : {std::string("https://pic.example/other.jpg"),
                                 std::string("https://service.example/feed"), std::string()}) {
    request.url = url;
    EXPECT_THROW(http.get(request), HttpError) << url;
  }
  // The address is the held one again, so the separate query parameter alone causes the refusal.
  request.url = held;
  request.query = {{"x", "1"}};
  EXPECT_THROW(http.get(request), HttpError);

  // "保存图片" without network: the held picture is saved as a download would save it,
  // another is refused with the reason on the status line.
  testing::RecordingStatus status;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  // The colons of the given name become underscores in the file name: 12:34:00 is saved as
  // 12_34_00.
  EXPECT_TRUE(save_image(testing::fixture_services(http, status), held, out.string(),
                         "2019-03-04 12:34:00"));
  EXPECT_EQ(file_bytes(out / "2019-03-04 12_34_00.jpg"), "picture bytes");
  EXPECT_FALSE(save_image(testing::fixture_services(http, status), "https://pic.example/other.jpg",
                          out.string(), "b"));
  EXPECT_TRUE(status.contains(offline_refusal, "ERROR"));
}

}  // namespace
}  // namespace loomhaven
