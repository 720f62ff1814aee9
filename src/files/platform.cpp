#include "files/platform.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace loomhaven {

namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // Services and some shells start without HOME; the password database still knows it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

PlatformInfo current_platform() {
  PlatformInfo info;
#ifdef _WIN32
  info.os_name = "Windows";
#else
  utsname names{};
  if (uname(&names) == 0) info.os_name = names.sysname;
#endif
  info.home = home_folder();
  info.cwd = std::filesystem::current_path();
  return info;
}

std::string_view separator_for(std::string_view os_name) {
  return os_name == "Windows" ? "\\" : "/";
}

std::string_view native_separator() {
#ifdef _WIN32
  return "\\";
#else
  return "/";
#endif
}

std::string_view native_eol() {
#ifdef _WIN32
  return "\r\n";
#else
  return "\n";
#endif
}

std::string join_platform_path(std::string_view left, std::string_view right,
                               std::string_view separator) {
  std::string joined{left};
  const bool ends_with_separator = !joined.empty() && (joined.ends_with(separator) ||
                                                       (separator == "\\" && joined.back() == '/'));
  if (!joined.empty() && !ends_with_separator) joined += separator;
  joined += right;
  return joined;
}

std::string base_folder_for(const PlatformInfo& platform) {
  const std::string_view sep = separator_for(platform.os_name);
  if (platform.os_name == "Darwin") {
    return join_platform_path(join_platform_path(platform.home.string(), "Documents", sep),
                              "QzoneExport", sep);
  }
  if (platform.os_name == "Windows")
    return join_platform_path(platform.cwd.string(), "results", sep);
  return platform.cwd.string();
}

std::string output_folder_for(const PlatformInfo& platform, std::string_view uin) {
  return join_platform_path(base_folder_for(platform), uin, separator_for(platform.os_name));
}

}  // namespace loomhaven
