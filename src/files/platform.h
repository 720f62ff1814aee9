// What the output folder depends on: the operating system's name, the home folder and
// the working folder, read once per call so that tests can pass their own, and the
// platform's separators and line ending.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace loomhaven {

struct PlatformInfo {
  // As uname reports it: "Linux", "Darwin"; "Windows" on Windows.
  std::string os_name;
  std::filesystem::path home;
  std::filesystem::path cwd;
};

// The running system, its home folder and the working folder at the moment of the call.
PlatformInfo current_platform();

// "\\" for "Windows", "/" for every other name.
std::string_view separator_for(std::string_view os_name);
// The separator and line ending of the system this was built for.
std::string_view native_separator();
std::string_view native_eol();

// Joins two parts with the platform's separator, without doubling one that ends `left`.
std::string join_platform_path(std::string_view left, std::string_view right,
                               std::string_view separator);

// The base folder: home/Documents/QzoneExport on "Darwin", cwd/results on "Windows",
// the working folder itself anywhere else.
std::string base_folder_for(const PlatformInfo& platform);
// The base folder joined with the account number: what becomes `save_path`.
std::string output_folder_for(const PlatformInfo& platform, std::string_view uin);

}  // namespace loomhaven
