// Which of the pictures and avatars the site refers to are on disk, so that a page never
// shows a broken picture: each folder is listed once, however many files are asked for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace loomhaven::site {

class LocalFiles {
 public:
  explicit LocalFiles(std::filesystem::path root) : root_(std::move(root)) {}

  // `relative` is a path below the root ("images/ab.jpg"); an empty one, an absolute one
  // or one that climbs out of the root (".." parts) is never there.
  bool has(std::string_view relative);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, std::unordered_set<std::string>> listings_;
};

}  // namespace loomhaven::site
