#include "files/output_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>

#include "files/atomic_file.h"
#include "files/private_files.h"

namespace loomhaven {

namespace {

constexpr std::string_view permission_prefix = "文件权限不足: ";
constexpr std::string_view permission_suffix = ". 请尝试选择不同的目录或以管理员身份运行。";
constexpr std::string_view other_failure_prefix = "创建用户目录时发生错误: ";

void report_permission(StatusSink& status, std::string_view text) {
  std::string message{permission_prefix};
  message += text;
  message += permission_suffix;
  status.log(message, status::error);
}

void report_other(StatusSink& status, std::string_view text) {
  status.log(std::string{other_failure_prefix} + std::string{text}, status::error);
}

bool is_permission_error(int error_number) {
  return error_number == EACCES || error_number == EPERM;
}

// Makes a folder with its missing parents; the system's refusal of permission is told
// apart from every other failure, as the two are reported differently.
bool make_folder(const std::string& folder, StatusSink& status) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  const std::string text = file_error_text(ec.value(), folder);
  if (is_permission_error(ec.value())) {
    report_permission(status, text);
  } else {
    report_other(status, text);
  }
  return false;
}

// The account's own folder: private to the user, and never one that another user owns.
bool make_account_folder(const std::string& folder, StatusSink& status) {
  try {
    make_private_folder(folder);
    return true;
  } catch (const FileError& e) {
    if (is_permission_error(e.error_number())) {
      report_permission(status, e.what());
    } else {
      report_other(status, e.what());
    }
  } catch (const ForeignFolderError& e) {
    report_other(status, e.what());
  }
  return false;
}

}  // namespace

bool may_write_into(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

void create_user_dir(SessionState& state, StatusSink& status) {
  state.set_output_folder({});
  try {
    create_user_dir(state, status, current_platform());
  } catch (const std::exception& e) {
    report_other(status, e.what());
  }
}

void create_user_dir(SessionState& state, StatusSink& status, const PlatformInfo& platform,
                     const WriteTest& may_write) {
  state.set_output_folder({});
  try {
    const UserPtr user = state.login_user();
    if (!user) {
      report_other(status, "没有已登录的用户");
      return;
    }
    if (!account_files::is_account_number(user->uin)) {
      // The value itself is not shown: it came from a cookie.
      report_other(status, "账号不是纯数字，不能用作目录名");
      return;
    }
    const std::string base = base_folder_for(platform);
    if (!make_folder(base, status)) return;
    const std::string folder = output_folder_for(platform, user->uin);
    if (!may_write(base)) {
      report_permission(status, "无法写入路径: " + base + "。请检查权限或以管理员身份运行。");
      return;
    }
    if (!make_account_folder(folder, status)) return;
    state.set_output_folder(folder);
    status.log("用户目录创建成功: " + folder, status::success);
  } catch (const std::exception& e) {
    report_other(status, e.what());
  }
}

}  // namespace loomhaven
