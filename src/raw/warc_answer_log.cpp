#include "raw/warc_answer_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "files/atomic_file.h"
#include "files/private_files.h"
#include "loomhaven/build_settings.h"
#include "model/account_files.h"
#include "raw/descriptor.h"
#include "raw/gzip_member.h"
#include "raw/http_block.h"
#include "raw/warc_record.h"
#include "raw/warc_values.h"

namespace loomhaven {

namespace {

constexpr std::string_view not_kept = "原始内容无法保存：";

AnswerNotKept failure(int error_number, const std::filesystem::path& path) {
  return AnswerNotKept{std::string(not_kept) + file_error_text(error_number, path)};
}

AnswerNotKept failure(std::string_view reason) {
  return AnswerNotKept{std::string(not_kept) + std::string(reason)};
}

// Two runs of one second (a scheduled update meeting a manual one) get distinct files.
constexpr int max_same_second_runs = 1000;

std::string file_name_for(const std::string& stamp, int run) {
  return stamp + (run == 1 ? "" : "-" + std::to_string(run)) + ".warc.gz";
}

std::string warcinfo_block() {
  return "software: Loomhaven/" + std::string(build::version) +
         "\r\n"
         "format: WARC File Format 1.1\r\n";
}

// The whole of `bytes` at `offset`, partial writes and interruptions continued.
bool write_all_at(int fd, std::string_view bytes, std::int64_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// The run's file, created in `dir` under the first free name; its name is set in `name`.
raw::Descriptor claim_file(int dir, const std::filesystem::path& folder, const std::string& stamp,
                           std::string& name) {
  for (int run = 1; run <= max_same_second_runs; ++run) {
    name = file_name_for(stamp, run);
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            private_file_mode);
    if (fd >= 0) return raw::Descriptor(fd);
    if (errno != EEXIST) throw failure(errno, folder / name);
  }
  throw failure(EEXIST, folder / file_name_for(stamp, 1));
}

// Writes the warcinfo record at the file's start and returns its length.
std::int64_t write_warcinfo(int fd, const std::filesystem::path& path, double run_start_unix,
                            const std::string& record_id) {
  // The umask may have taken bits from the mode asked for; set it whole.
  if (::fchmod(fd, private_file_mode) != 0) throw failure(errno, path);
  const raw::WarcFields fields = {
      {"WARC-Type", "warcinfo"},
      {"WARC-Date", raw::warc_date(run_start_unix)},
      {"WARC-Record-ID", record_id},
      {"WARC-Filename", path.filename().string()},
      {"Content-Type", "application/warc-fields"},
  };
  const std::string member = raw::gzip_member(raw::warc_record(fields, warcinfo_block()));
  if (!write_all_at(fd, member, 0) || ::fdatasync(fd) != 0) throw failure(errno, path);
  return static_cast<std::int64_t>(member.size());
}

}  // namespace

std::unique_ptr<WarcAnswerLog> WarcAnswerLog::open(const std::filesystem::path& account_folder,
                                                   double run_start_unix) {
  const std::filesystem::path folder =
      make_private_subfolder(account_folder, std::string(account_files::raw_answers));
  // The folder is held by its descriptor from here on: a link put in its place meanwhile
  // is not opened, and the file is created inside the folder that was checked.
  const raw::Descriptor dir(
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) throw failure(errno, folder);

  std::string name;
  raw::Descriptor file = claim_file(dir.get(), folder, raw::file_stamp(run_start_unix), name);
  std::string warcinfo_id;
  std::int64_t end = 0;
  try {
    warcinfo_id = raw::new_record_id();
    end = write_warcinfo(file.get(), folder / name, run_start_unix, warcinfo_id);
    // The archive will name this file in its next commit: its entry in the folder must be
    // on the disk by then too.
    if (::fsync(dir.get()) != 0) throw failure(errno, folder);
  } catch (const AnswerNotKept&) {
    // Nothing refers to the file yet: a run that cannot write leaves no empty one behind.
    ::unlinkat(dir.get(), name.c_str(), 0);
    throw;
  } catch (const std::runtime_error& e) {
    ::unlinkat(dir.get(), name.c_str(), 0);
    throw failure(e.what());
  }

  std::unique_ptr<WarcAnswerLog> log(
      new WarcAnswerLog(file.release(), folder / name, std::move(warcinfo_id)));
  log->end_ = end;
  return log;
}

WarcAnswerLog::WarcAnswerLog(int fd, std::filesystem::path path, std::string warcinfo_id)
    : fd_(fd),
      path_(std::move(path)),
      file_name_(path_.filename().string()),
      warcinfo_id_(std::move(warcinfo_id)) {}

WarcAnswerLog::~WarcAnswerLog() { ::close(fd_); }

KeptAnswer WarcAnswerLog::keep(const SeenAnswer& answer) {
  if (answer.response == nullptr) throw std::invalid_argument("SeenAnswer without a response");
  const HttpResponse& response = *answer.response;
  if (!raw::is_http_status(response.status)) {
    throw failure("状态码 " + std::to_string(response.status) + " 无效");
  }

  std::string member;
  try {
    const std::string block = raw::http_response_block(response);
    const raw::WarcFields fields = {
        {"WARC-Type", "response"},
        {"WARC-Record-ID", raw::new_record_id()},
        {"WARC-Warcinfo-ID", warcinfo_id_},
        {"WARC-Date", raw::warc_date(answer.fetched_unix)},
        {"WARC-Target-URI", raw::header_safe_uri(answer.address)},
        {"WARC-Payload-Digest", raw::sha1_digest(response.body)},
        {"Content-Type", "application/http;msgtype=response"},
    };
    const std::string record = raw::warc_record(fields, block);
    // A reader takes a larger record for damage; it is refused here instead.
    if (record.size() > raw::max_record_bytes) {
      throw failure("答复过大（" + std::to_string(response.body.size()) + " 字节）");
    }
    member = raw::gzip_member(record);
  } catch (const AnswerNotKept&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw failure(e.what());
  }

  const std::int64_t offset = append(member);
  return KeptAnswer{file_name_, offset, static_cast<std::int64_t>(member.size()),
                    answer.fetched_local};
}

std::int64_t WarcAnswerLog::append(const std::string& member) {
  const std::lock_guard lock(mutex_);
  const std::int64_t offset = end_;
  // The archive commits with synchronous = FULL right after keep() returns, so the record
  // it names is flushed to the disk first: a power cut must not leave the archive pointing
  // past the file's end.
  if (!write_all_at(fd_, member, offset) || ::fdatasync(fd_) != 0) {
    const int error = errno;
    // Nothing is left half written for the next record to follow; should the cut itself
    // fail, the next record overwrites the torn one, and cut_torn_tail removes what is
    // left after a crash.
    if (::ftruncate(fd_, static_cast<off_t>(offset)) != 0) {
      // Nothing more to do: the next record is written at `offset` all the same.
    }
    throw failure(error, path_);
  }
  end_ = offset + static_cast<std::int64_t>(member.size());
  return offset;
}

}  // namespace loomhaven
