#include <gtest/gtest.h>

#include <map>

#include "account/export_all.h"
#include "site/site_fixture.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::RecordingStatus;
using loomhaven::testing::ScriptedHttp;
using testing::small_lists;

// The small account as a session's state, its output folder `folder`.
void fill(SessionState& state, const std::string& folder) {
  const StateSnapshot lists = small_lists();
  static_cast<Lists&>(state) = lists;
  state.set_login_user(lists.now_login_user);
  state.set_output_folder(folder);
}

struct Outcome {
  ExportAllResult result;
  std::vector<ExportAllStep> steps;
  RecordingStatus status;
};

// `during` runs at every step, as the window may do anything meanwhile.
void run(const std::string& folder, Outcome& out, HttpClient& http,
         const std::function<void(SessionState&, const ExportAllStep&)>& during = {}) {
  SessionState state;
  fill(state, folder);
  const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
  out.result = export_all(state.snapshot(), {}, ExportAllPlan{},
                          ExportServices{&http, endpoints, out.status, nullptr}, {},
                          ExportAllFollowers{.step = [&](const ExportAllStep& step) {
                            out.steps.push_back(step);
                            if (during) during(state, step);
                          }});
  report_export_all(out.result, out.status);
}

// Every file of a clean run for the small account in `folder`, the site's index last.
std::vector<std::string> every_file(const testing::TempDir& dir) {
  const std::string base = dir.str() + "/12345_";
  std::vector<std::string> expected;
  for (const char* list : {"说说列表", "留言列表", "好友列表", "转发列表", "其他列表"}) {
    for (const char* ext : {"json", "xlsx", "md"}) {
      expected.push_back(base + list + "_data." + ext);
    }
    if (std::string{list} == "说说列表" || std::string{list} == "留言列表") {
      expected.push_back(base + list + "_data.html");
    }
  }
  expected.push_back((dir.path() / "site" / "index.html").string());
  return expected;
}

TEST(ExportAll, WritesEveryListInEveryFormatItOffersThenTheSite) {
  testing::TempDir dir;
  ScriptedHttp http([](const HttpRequest& r) { return ScriptedHttp::ok("bytes of " + r.url); });
  Outcome r;
  run(dir.str(), r, http);

  // Lists of messages with records offer four formats, the others three; then the site.
  std::vector<std::string> expected = every_file(dir);
  std::vector<std::string> written = r.result.files;
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written, expected);
  for (const std::string& file : expected) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_TRUE(r.result.succeeded());

  ASSERT_EQ(r.steps.size(), expected.size());
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    EXPECT_EQ(r.steps[i].number, i + 1);
    EXPECT_EQ(r.steps[i].total, expected.size());
  }
  EXPECT_EQ(r.steps.front().label, "说说列表 JSON");
  EXPECT_EQ(r.steps.back().label, "离线网站");
  // The one report at the end; the pictures saved on the way were reported as they went.
  const auto successes = r.status.messages(status::success);
  ASSERT_FALSE(successes.empty());
  EXPECT_EQ(successes.back(),
            "全部导出完成：" + std::to_string(expected.size()) + " 个文件，请查看 " + dir.str());
  EXPECT_TRUE(r.status.messages(status::error).empty());
}

// A logout empties the session's lists and forgets its login; one in the middle of the run
// must not name the later files without the account or write the site from nothing.
TEST(ExportAll, ALogoutWhileItRunsChangesNothingOfWhatIsWritten) {
  ScriptedHttp http([](const HttpRequest& r) { return ScriptedHttp::ok("bytes of " + r.url); });
  testing::TempDir dir;
  Outcome r;
  run(dir.str(), r, http, [](SessionState& state, const ExportAllStep& step) {
    if (step.number != 2) return;
    state.set_login_user(nullptr);
    state.reset_save_content();
    state.set_output_folder("");
  });
  std::vector<std::string> expected = every_file(dir);
  std::vector<std::string> written = r.result.files;
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(r.result.succeeded());
  // The site was written from the account's lists, not from emptied ones: as a run that
  // nothing disturbed writes it.
  testing::TempDir undisturbed;
  Outcome clean;
  run(undisturbed.str(), clean, http);
  const auto site_files = [](const std::filesystem::path& site) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site)) {
      if (entry.is_regular_file()) {
        files[std::filesystem::relative(entry.path(), site).string()] =
            testing::read_file(entry.path());
      }
    }
    return files;
  };
  const auto written_site = site_files(dir.path() / "site");
  EXPECT_GT(written_site.size(), 5U);
  EXPECT_EQ(written_site, site_files(undisturbed.path() / "site"));
}

TEST(ExportAll, ReportsWhatFailedAndWhatWasWrittenInOneLine) {
  ScriptedHttp refusing([](const HttpRequest&) -> HttpResponse { throw HttpError("no network"); });
  {
    SCOPED_TRACE("a file stands where the site goes, and the pictures cannot be fetched");
    testing::TempDir dir;
    testing::write_file(dir.path() / "site", "x");
    Outcome r;
    run(dir.str(), r, refusing);
    EXPECT_EQ(r.result.files.size(), 17U);
    ASSERT_EQ(r.result.failures.size(), 1U);
    EXPECT_EQ(r.result.pictures_missing, 1U);
    const auto errors = r.status.messages(status::error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("全部导出结束：17 个文件已写入，1 项失败（", 0), 0U)
        << errors.back();
    EXPECT_NE(errors.back().find("），请查看 " + dir.str() + "；有 1 张图片未能保存"),
              std::string::npos)
        << errors.back();
  }
  {
    SCOPED_TRACE("no output folder: nothing is written");
    Outcome r;
    run("", r, refusing);
    EXPECT_TRUE(r.result.files.empty());
    EXPECT_EQ(r.result.failures.size(), 18U);
    const auto errors = r.status.messages(status::error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], "全部导出结束：0 个文件已写入，18 项失败（" +
                             std::string{no_output_folder_text} + "）");
  }
}

}  // namespace
}  // namespace loomhaven::site
