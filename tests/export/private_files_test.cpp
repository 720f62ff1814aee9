// The user's history is theirs alone: the account folder and the picture folder are
// 0700, every export and picture 0600 whatever the umask, a folder that another user owns
// is refused, and a temporary file is only ever reached through the descriptor that
// created it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "export/excel_export.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "export/save_image.h"
#include "export_fixtures.h"
#include "files/atomic_file.h"
#include "files/output_dir.h"
#include "files/picture_name.h"
#include "files/private_files.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"
#include "support/temp_files.h"

namespace loomhaven {
namespace {

using testing::OpenUmask;
using testing::ScriptedHttp;

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Makes `folder` belong to someone else: handed to another user when running as root,
// otherwise a link to a folder of root's.
void make_foreign(const std::filesystem::path& folder) {
  if (::geteuid() == 0) {
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  } else {
    std::filesystem::create_directory_symlink("/", folder);
  }
}

TEST(PrivateFiles, EveryExportAndPictureIsReadableByItsOwnerAlone) {
  const OpenUmask umask;
  testing::TempDir dir;
  const auto target = testing::target_in(dir.path(), "说说列表");
  const auto records = to_list_records(testing::fixture_messages());
  testing::RecordingStatus status;
  ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok("JPEG", ""); });

  report_export(export_json(records, target), status);
  report_export(export_excel(records, target), status);
  report_export(export_markdown(records, target), status);
  report_export(export_html(records, target, testing::fixture_services(http, status)), status);
  EXPECT_TRUE(save_image(testing::fixture_services(http, status), "https://p.example/x.png",
                         dir.str(), "saved"));
  ASSERT_TRUE(status.messages(status::error).empty()) << status.messages(status::error)[0];

  const std::vector<std::string> files = {"12345_说说列表_data.json",
                                          "12345_说说列表_data.xlsx",
                                          "12345_说说列表_data.md",
                                          "12345_说说列表_data.html",
                                          "saved.jpg",
                                          "images/" + picture_file_name(testing::shared_picture)};
  for (const std::string& file : files) {
    EXPECT_EQ(mode_of(dir.path() / file), 0600u) << file;
  }
  EXPECT_EQ(mode_of(dir.path() / "images"), 0700u);
  // Nothing else was left beside them.
  EXPECT_EQ(testing::entries(dir.path()).size(), 6u);
}

TEST(PrivateFiles, TheAccountFolderIsMadeForItsOwnerAlone) {
  const OpenUmask umask;
  testing::TempDir cwd;
  SessionState state;
  state.set_login_user(testing::make_user("12345", "Ann"));
  testing::RecordingStatus status;
  create_user_dir(state, status, {"Linux", "/nonexistent", cwd.path()});
  EXPECT_EQ(state.output_folder(), (cwd.path() / "12345").string());
  EXPECT_EQ(mode_of(cwd.path() / "12345"), 0700u);
}

TEST(PrivateFiles, AnExistingFolderOfTheUsersOwnIsMadePrivate) {
  testing::TempDir dir;
  const auto folder = dir.path() / "12345";
  std::filesystem::create_directories(folder / "images");
  ::chmod(folder.c_str(), 0755);
  ::chmod((folder / "images").c_str(), 0755);
  make_private_subfolder(folder, "images");
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder / "images"), 0700u);
  // The account's folder may be a link the person made: what it leads to is tightened.
  const auto linked = dir.path() / "67890";
  std::filesystem::create_directory(dir.path() / "elsewhere");
  ::chmod((dir.path() / "elsewhere").c_str(), 0755);
  std::filesystem::create_directory_symlink(dir.path() / "elsewhere", linked);
  make_private_folder(linked);
  EXPECT_EQ(mode_of(dir.path() / "elsewhere"), 0700u);
}

TEST(PrivateFiles, AFolderInsideTheAccountsFolderIsNeverALinkNorAnotherUsers) {
  testing::TempDir dir;
  const auto account = dir.path() / "12345";
  std::filesystem::create_directories(account);
  std::filesystem::create_directory(dir.path() / "victim");
  std::filesystem::create_directory_symlink(dir.path() / "victim", account / "images");
  EXPECT_THROW(make_private_subfolder(account, "images"), LinkedFolderError);
  EXPECT_THROW(make_private_subfolder(account, "site/../../victim"), LinkedFolderError);
  make_foreign(account / "site");
  EXPECT_THROW(make_private_subfolder(account, "site/data"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(account / "site" / "data"));
  make_foreign(dir.path() / "other");
  EXPECT_THROW(make_private_subfolder(dir.path() / "other", "images"), ForeignFolderError);
}

TEST(PrivateFiles, AnAccountFolderOfAnotherUserIsRefusedWithAClearMessage) {
  testing::TempDir cwd;
  const auto folder = cwd.path() / "12345";
  make_foreign(folder);
  SessionState state;
  state.set_login_user(testing::make_user("12345", "Ann"));
  state.set_output_folder("/earlier/account");
  testing::RecordingStatus status;
  create_user_dir(state, status, {"Linux", "/nonexistent", cwd.path()});
  EXPECT_EQ(
      status.reports(),
      (std::vector<testing::Report>{
          {"创建用户目录时发生错误: 目录属于其他用户，不能存放本账号的数据: " + folder.string(),
           "ERROR"}}));
  EXPECT_EQ(state.output_folder(), "");
}

TEST(PrivateFiles, APictureFolderOfAnotherUserFailsTheExportBeforeAnyDownload) {
  testing::TempDir dir;
  make_foreign(dir.path() / "images");
  testing::RecordingStatus status;
  ScriptedHttp http([](const HttpRequest&) { return ScriptedHttp::ok("JPEG", ""); });
  report_export(export_html(to_list_records(testing::fixture_messages()),
                            testing::target_in(dir.path(), "说说列表"),
                            testing::fixture_services(http, status)),
                status);
  EXPECT_EQ(http.count(), 0u);
  EXPECT_EQ(status.messages(status::error),
            (std::vector<std::string>{"导出失败 目录属于其他用户，不能存放本账号的数据: " +
                                      (dir.path() / "images").string()}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "12345_说说列表_data.html"));
}

// A library that opens its output by name is given the name of the reserved file's own
// descriptor: when the temporary name has been swapped for a link meanwhile, what is
// written still goes into the reserved file, never through the link.
TEST(PrivateFiles, WritingByNameReachesTheReservedFileEvenAfterItsNameWasSwapped) {
  testing::TempDir dir;
  const auto victim = dir.path() / "victim.txt";
  testing::write_file(victim, "untouched");
  PendingFile pending(dir.path() / "out.txt");
  std::filesystem::remove(pending.temp_path());
  std::filesystem::create_symlink(victim, pending.temp_path());

  {
    std::ofstream out(pending.descriptor_path(), std::ios::binary | std::ios::trunc);
    out << "the export";
    ASSERT_TRUE(out.good());
  }
  EXPECT_EQ(testing::read_file(victim), "untouched");
  struct stat reserved {};
  ASSERT_EQ(::fstat(pending.descriptor(), &reserved), 0);
  EXPECT_EQ(reserved.st_size, static_cast<off_t>(std::string_view{"the export"}.size()));
}

}  // namespace
}  // namespace loomhaven
