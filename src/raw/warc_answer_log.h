// The answer log of one harvest run: a WARC file of its own in the account's raw folder,
// named after the run's start ("raw/20261217T180000Z.warc.gz"), holding a warcinfo record
// and then one response record per answer, each record a gzip member of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "service/answer_log.h"

namespace loomhaven {

class WarcAnswerLog final : public AnswerLog {
 public:
  // Makes the raw folder (0700, never a link) and claims the run's file (0600; "-2",
  // "-3", ... after the stamp when a run of the same second has it), then writes its
  // warcinfo record. Throws AnswerNotKept when the file cannot be claimed or written, and
  // what make_private_subfolder throws (FileError, LinkedFolderError, ForeignFolderError).
  static std::unique_ptr<WarcAnswerLog> open(const std::filesystem::path& account_folder,
                                             double run_start_unix);

  WarcAnswerLog(const WarcAnswerLog&) = delete;
  WarcAnswerLog& operator=(const WarcAnswerLog&) = delete;
  ~WarcAnswerLog() override;

  // Appends the answer as one response record and has it on the disk before returning.
  // On failure the file is cut back to where the record began and AnswerNotKept thrown.
  // Safe to call from several threads.
  KeptAnswer keep(const SeenAnswer& answer) override;

  // The file's name inside the raw folder.
  const std::string& file_name() const { return file_name_; }
  const std::filesystem::path& file_path() const { return path_; }

 private:
  WarcAnswerLog(int fd, std::filesystem::path path, std::string warcinfo_id);
  // Writes `member` at the end; the file is cut back to its old end when it fails.
  // Returns the member's offset.
  std::int64_t append(const std::string& member);

  std::mutex mutex_;
  int fd_;
  std::filesystem::path path_;
  std::string file_name_;
  std::string warcinfo_id_;
  std::int64_t end_ = 0;
};

}  // namespace loomhaven
