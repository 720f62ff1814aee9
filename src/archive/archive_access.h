// One connection to an account's archive for readers on any thread, one use at a time:
// the window's pages of the owner's lists read through it. Over an archive the window has
// open (ArchiveSession), or over the archive a harvest left in the account's folder, opened
// only to read at the first use and kept for the next.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "archive/archive.h"

namespace loomhaven {

class ArchiveAccess {
 public:
  virtual ~ArchiveAccess() = default;
  // Runs `use` with the archive, holding the access for the time; throws ArchiveError
  // when there is no archive to read.
  virtual void use(const std::function<void(Archive&)>& use) = 0;

  // What `read` returns, read under the access.
  template <class Read>
  auto read(Read read) -> decltype(read(std::declval<Archive&>())) {
    std::optional<decltype(read(std::declval<Archive&>()))> value;
    use([&](Archive& archive) { value.emplace(read(archive)); });
    return std::move(*value);
  }
};

class FolderArchiveAccess final : public ArchiveAccess {
 public:
  explicit FolderArchiveAccess(std::filesystem::path account_folder)
      : folder_(std::move(account_folder)) {}
  void use(const std::function<void(Archive&)>& use) override;

 private:
  std::mutex mutex_;
  std::filesystem::path folder_;
  std::unique_ptr<Archive> archive_;
};

}  // namespace loomhaven
