// The archive: one SQLite file in the account's output folder that keeps everything a
// harvest received, page by page, with the harvest's checkpoint in the same transaction,
// so that no harvest is ever lost and the next one resumes or updates. It never holds a
// session secret. One connection per thread; one process at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_error.h"
#include "harvest/feed_parser.h"
#include "harvest/page_sink.h"
#include "model/account_files.h"
#include "model/date_time.h"
#include "model/endpoints.h"
#include "model/session_state.h"

namespace loomhaven {

namespace sqlite {
class Database;
}
class ArchiveLock;
class SearchableMessages;

struct ArchiveOptions {
  // Tests open through a SQLite VFS that fails writes on purpose; empty: the default.
  std::string vfs;
  // Room left between neighbouring ranks of a first walk; later items go in between.
  std::int64_t rank_gap = std::int64_t{1} << 20;
  // Only reads: creates, migrates and locks nothing, and may read while another program
  // writes (see archive_open::open_reading).
  bool read_only = false;
};

enum class WalkState { open, complete, abandoned };

// One walk down the feed: its checkpoint, and for an update where it stops.
struct WalkInfo {
  std::int64_t id = 0;
  WalkKind kind = WalkKind::full;
  WalkState state = WalkState::open;
  std::int64_t started_run = 0;
  // The offset of the next page to fetch.
  std::int64_t next_offset = 0;
  // The last item of the last page committed, whose rank the next page continues from.
  std::optional<std::int64_t> last_message;
  // An update ends where it meets what the archive held when it began: the top item then,
  // and the newest time then.
  std::optional<std::int64_t> stop_message;
  std::optional<DateTime> stop_time;
  std::int64_t pages = 0;
  std::int64_t new_items = 0;
  // The probe's result when the walk began, when there was a probe.
  std::optional<std::int64_t> feed_size{};
};

struct RunInfo {
  std::int64_t id = 0;
  // Absent for a word this version does not know.
  std::optional<HarvestMode> kind;
  DateTime started;
  std::optional<DateTime> ended;
  // Absent for a run that never ended (the process was killed or lost its power).
  std::optional<HarvestOutcome> outcome;
  std::int64_t pages = 0;
  std::int64_t new_items = 0;
};

// A run's file of answers that the next writer checks for a torn tail.
struct RawFileToCheck {
  std::int64_t run = 0;
  std::string file;
};

struct AccountInfo {
  std::string uin;
  std::optional<std::string> nickname;
  std::optional<std::string> avatar;  // picture bytes
  std::optional<DateTime> avatar_fetched_at;
};

struct PictureRecord {
  std::string address;
  std::string file;  // name inside the account's picture folder
  bool saved = false;
  int attempts = 0;
  DateTime fetched_at;
};

// One page for the archive: where it was fetched and what was on it, in feed order.
struct PageToCommit {
  std::int64_t walk = 0;
  std::int64_t run = 0;
  std::int64_t offset = 0;
  // The checkpoint after this page: the offset of the page to fetch next.
  std::int64_t next_offset = 0;
  const std::vector<FeedItem>* items = nullptr;
  // The page continues the walk's last kept page in this run, also when its offset is
  // not the checkpoint (a lost page in between holds the checkpoint back).
  bool follows_last = false;
  // The record that holds the page's answer; each item notes it as the last that carried
  // it. None: the page's answer was not kept, and its items note none.
  const KeptAnswer* answer = nullptr;
};

class Archive {
 public:
  static constexpr std::string_view file_name = account_files::archive_file;
  static std::filesystem::path file_in(const std::filesystem::path& folder);

  // Opens the archive, creating the folder (0700) and the file (0600) when missing, and
  // brings an older one up to date. Refuses, leaving the file untouched, anything that
  // is not an archive of ours, one from a newer build, a damaged one, and one that
  // another process has open (ArchiveError says which, in words for the user).
  explicit Archive(const std::filesystem::path& file, ArchiveOptions options = {});
  // Opens only to read what the archive holds (ArchiveOptions::read_only).
  static Archive for_reading(const std::filesystem::path& file);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The account the archive belongs to, for a start page without a login.
  void set_account(const std::string& uin, const std::optional<std::string>& nickname);
  std::optional<AccountInfo> account();
  void set_account_avatar(const std::string& bytes, const DateTime& fetched_at);
  void set_person_avatar(const std::string& uin, const std::string& bytes,
                         const DateTime& fetched_at);
  std::optional<std::string> person_avatar(const std::string& uin);

  // Runs: one per harvest, ended with its outcome.
  std::int64_t begin_run(HarvestMode kind, const DateTime& now);
  void end_run(std::int64_t run, HarvestOutcome outcome, const DateTime& now);
  std::vector<RunInfo> runs();
  std::optional<RunInfo> last_run();
  // The file in the raw folder that a run keeps the service's answers in.
  void set_run_raw_file(std::int64_t run, const std::string& file);
  // The raw files of earlier runs that may end in a torn record and were not checked yet:
  // those of runs that never ended or failed (a crash, a full disk).
  std::vector<RawFileToCheck> raw_files_to_check(std::int64_t before_run);
  // The run's file was checked (or could not be and was noted): never again.
  void set_run_raw_checked(std::int64_t run);

  // Walks down the feed.
  WalkInfo start_walk(WalkKind kind, std::int64_t run);
  std::vector<WalkInfo> walks();
  std::vector<WalkInfo> open_walks();
  std::optional<WalkInfo> walk(std::int64_t id);
  bool has_complete_walk();
  void finish_walk(std::int64_t walk, std::int64_t run, WalkState state);
  void set_feed_size(std::int64_t walk, std::int64_t count);

  // Commits one page and the walk's checkpoint in one transaction: every item becomes one
  // record, or refreshes the record it is the same item as. Throws ArchiveError (disk
  // full, ...) after rolling the whole page back.
  PageReceipt commit_page(const PageToCommit& page);

  // The messages in feed order, as the parser makes them (a User per message with an
  // author), appended to all_messages, and their authors to friends, as a harvest of the
  // same feed would; post-processing then gives the lists.
  // `searchable`, when given, learns each message as it is read, for searches.
  void load_into(SessionState& state, const Endpoints& endpoints,
                 SearchableMessages* searchable = nullptr);
  std::int64_t message_count();

  // Pictures downloaded into the account's folder, so that each is fetched once.
  std::optional<PictureRecord> picture(const std::string& address);
  void record_picture(const std::string& address, const std::string& file, bool saved,
                      const DateTime& now);

  // For the page commit and the statistics, which live in files of their own.
  sqlite::Database& database() { return *db_; }
  const ArchiveOptions& options() const { return options_; }

 private:
  std::filesystem::path path_;
  ArchiveOptions options_;
  std::shared_ptr<ArchiveLock> lock_;
  std::unique_ptr<sqlite::Database> db_;
};

}  // namespace loomhaven
