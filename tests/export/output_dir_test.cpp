#include <gtest/gtest.h>
#include <sys/stat.h>

#include "export_fixtures.h"
#include "files/output_dir.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

TEST(OutputFolderFor, OneRowPerOperatingSystem) {
  struct Case {
    PlatformInfo platform;
    const char* folder;
  } cases[] = {
      {{"Darwin", "/Users/ann", "/anywhere"}, "/Users/ann/Documents/QzoneExport/12345"},
      {{"Darwin", "/Users/ann/", "/anywhere"}, "/Users/ann/Documents/QzoneExport/12345"},
      {{"Windows", "C:\\Users\\ann", "C:\\app"}, "C:\\app\\results\\12345"},
      {{"Windows", "", "C:\\"}, "C:\\results\\12345"},
      {{"Linux", "/home/ann", "/home/ann/work"}, "/home/ann/work/12345"},
      {{"Linux", "/home/ann", "/"}, "/12345"},
      {{"FreeBSD", "/home/ann", "/srv"}, "/srv/12345"},
  };
  // Darwin rows build on the home folder and ignore the working folder; Windows rows add "results"
  // below the working folder; the others put the number straight into it. A base that already ends
  // in a separator gets no second one, so "C:\" gives "C:\results\12345" and "/" gives "/12345".
  for (const auto& c : cases) {
    EXPECT_EQ(output_folder_for(c.platform, "12345"), c.folder) << c.platform.os_name;
  }
}

TEST(CurrentPlatform, ReportsThisSystem) {
  const PlatformInfo p = current_platform();
  EXPECT_EQ(p.os_name, "Linux");
  EXPECT_EQ(p.cwd, std::filesystem::current_path());
  EXPECT_FALSE(p.home.empty());
}

// A session that is logged in and still holds an earlier folder, so a test can tell a path that
// was emptied from one that was never set.
struct Login {
  SessionState state;
  testing::RecordingStatus status;
  explicit Login(std::string uin, std::string previous_folder = "/earlier/account") {
    state.set_login_user(testing::make_user(std::move(uin), "Ann"));
    state.set_output_folder(std::move(previous_folder));
  }
};

TEST(CreateUserDir, DarwinMakesEveryLevelBelowTheHomeFolder) {
  testing::TempDir home;
  Login login("12345");
  // The working folder does not exist, so success shows that Darwin does not need it.
  create_user_dir(login.state, login.status, {"Darwin", home.path(), "/nonexistent"});
  const std::string folder = home.str() + "/Documents/QzoneExport/12345";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(login.state.output_folder(), folder);
  EXPECT_EQ(login.status.reports(),
            (std::vector<testing::Report>{{"用户目录创建成功: " + folder, "SUCCESS"}}));
}

TEST(CreateUserDir, LinuxUsesTheWorkingFolderAndReusesAnExistingOutputFolder) {
  testing::TempDir cwd;
  const auto folder = cwd.path() / "12345";
  std::filesystem::create_directory(folder);
  testing::write_file(folder / "old.json", "kept");
  Login login("12345");
  create_user_dir(login.state, login.status, {"Linux", "/nonexistent", cwd.path()});
  EXPECT_EQ(login.state.output_folder(), folder.string());
  EXPECT_EQ(testing::read_file(folder / "old.json"), "kept");
  EXPECT_TRUE(login.status.contains("用户目录创建成功: " + folder.string(), "SUCCESS"));
  EXPECT_EQ(testing::entries(cwd.path()), std::set<std::string>{"12345"});
}

TEST(CreateUserDir, BaseFolderWithoutWritePermission) {
  testing::TempDir cwd;
  Login login("12345");
  std::filesystem::path tested;
  // The probe stands in for the write check, so the refusal happens for root too. It must be given
  // the base folder, not the account folder, which does not exist yet.
  create_user_dir(login.state, login.status, {"Linux", "/nonexistent", cwd.path()},
                  [&](const std::filesystem::path& p) {
                    tested = p;
                    return false;
                  });
  EXPECT_EQ(tested, cwd.path());
  EXPECT_EQ(login.status.reports(),
            (std::vector<testing::Report>{
                {"文件权限不足: 无法写入路径: " + cwd.str() +
                     "。请检查权限或以管理员身份运行。. 请尝试选择不同的目录或以管理员身份运行。",
                 "ERROR"}}));
  EXPECT_TRUE(testing::entries(cwd.path()).empty());
  // Emptied, so that the new account's files are refused rather than put elsewhere.
  EXPECT_EQ(login.state.output_folder(), "");
}

TEST(CreateUserDir, RealReadOnlyFolderWhereTheSystemEnforcesIt) {
  // Permission bits do not stop root, so the error expected here would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  testing::TempDir cwd;
  const auto locked = cwd.path() / "locked";
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  Login login("12345");
  create_user_dir(login.state, login.status, {"Linux", "/nonexistent", locked});
  ::chmod(locked.c_str(), 0755);
  ASSERT_EQ(login.status.messages(status::error).size(), 1U);
  EXPECT_TRUE(login.status.messages(status::error)[0].starts_with("文件权限不足: 无法写入路径: "));
  EXPECT_TRUE(testing::entries(locked).empty());
}

TEST(CreateUserDir, AFileWhereAFolderMustBeIsAnOtherFailure) {
  testing::TempDir dir;
  testing::write_file(dir.path() / "plain", "a file");
  // A path below a regular file gives "Not a directory", which must be reported with that text and
  // not as missing permission.
  const auto below_file = dir.path() / "plain" / "work";
  Login login("12345");
  create_user_dir(login.state, login.status, {"Linux", "/nonexistent", below_file});
  EXPECT_EQ(login.status.reports(),
            (std::vector<testing::Report>{
                {"创建用户目录时发生错误: Not a directory: " + below_file.string(), "ERROR"}}));
  EXPECT_EQ(login.state.output_folder(), "");
}

TEST(CreateUserDir, OnlyDecimalAccountNumbersBecomeFolders) {
  // The number becomes a path component, so "../etc" could lead out of the base folder and "/"
  // could replace it. Full-width digits are refused too.
  for (const char* uin : {"", "../etc", "/", "12a45", "１２３", "12345 ", "-1", "."}) {
    testing::TempDir cwd;
    Login login(uin);
    create_user_dir(login.state, login.status, {"Linux", "/nonexistent", cwd.path()});
    EXPECT_TRUE(testing::entries(cwd.path()).empty()) << uin;
    EXPECT_EQ(login.state.output_folder(), "") << uin;
    const auto errors = login.status.messages(status::error);
    ASSERT_EQ(errors.size(), 1U) << uin;
    EXPECT_TRUE(errors[0].starts_with("创建用户目录时发生错误: ")) << errors[0];
    // The value came from a cookie; it is not echoed.
    if (std::string_view{uin}.size() > 2) {
      EXPECT_EQ(errors[0].find(uin), std::string::npos);
    }
  }
}

TEST(CreateUserDir, WithoutALoggedInUserNothingIsMade) {
  testing::TempDir cwd;
  SessionState state;
  state.set_output_folder("/earlier");
  testing::RecordingStatus status;
  create_user_dir(state, status, {"Linux", "/nonexistent", cwd.path()});
  // The earlier path is cleared here as well, so later files cannot land in the previous account's
  // folder.
  EXPECT_EQ(state.output_folder(), "");
  EXPECT_EQ(status.messages(status::error).size(), 1U);
  EXPECT_TRUE(testing::entries(cwd.path()).empty());
}

}  // namespace
}  // namespace loomhaven
