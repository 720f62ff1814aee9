/*
 * Reads answers back out of gzip-compressed WARC files, either one by its noted place or a whole
 * file by walking it, and adds up the raw folder's size. Both ways of reading end in
 * stored_answer_of, which copies a parsed record into an answer that stands on its own. A single
 * read gives nothing on failure, while kept_records throws when the file cannot be opened or
 * measured.
 */
#include "raw/kept_answers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "files/atomic_file.h"
#include "model/account_files.h"
#include "raw/descriptor.h"
#include "raw/gzip_member.h"
#include "raw/http_block.h"
#include "raw/record_walk.h"
#include "raw/warc_record.h"

namespace loomhaven {

namespace {

constexpr std::string_view warc_suffix = ".warc.gz";

// A name the writer could have given: one plain name, never a path or a hidden file.
bool is_warc_file_name(std::string_view name) {
  // The size test refuses the bare suffix. A NUL is refused because c_str() would end the name
  // there and a different file would be opened.
  return name.size() > warc_suffix.size() && name.ends_with(warc_suffix) && name.front() != '.' &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<StoredAnswer> stored_answer_of(const raw::WarcRecordView& record) {
  if (record.field("WARC-Type") != "response") return std::nullopt;
  const auto block = raw::parse_http_response_block(record.block);
  if (!block) return std::nullopt;
  StoredAnswer answer;
  answer.target_uri = record.field("WARC-Target-URI");
  answer.warc_date = record.field("WARC-Date");
  answer.status = block->status;
  answer.content_type = block->content_type;
  // The block's body is only a view, so this copy lets the answer outlive the inflated member.
  answer.body = block->body;
  answer.payload_digest = record.field("WARC-Payload-Digest");
  return answer;
}

}  // namespace

std::optional<std::filesystem::path> kept_answers_file(const std::filesystem::path& account_folder,
                                                       std::string_view name) {
  if (!is_warc_file_name(name)) return std::nullopt;
  return account_folder / account_files::raw_answers / name;
}

std::optional<StoredAnswer> read_kept_answer(const std::filesystem::path& account_folder,
                                             const KeptAnswer& where) {
  // The signs are tested before the casts to unsigned, which would turn -1 into a huge number.
  // With the length capped, offset plus length cannot overflow 64 bits.
  if (!is_warc_file_name(where.file) || where.offset < 0 || where.length <= 0 ||
      static_cast<std::uint64_t>(where.length) > raw::max_member_bytes) {
    return std::nullopt;
  }
  const raw::Descriptor folder(raw::open_raw_folder(account_folder));
  if (folder.get() < 0) return std::nullopt;
  const raw::Descriptor file(raw::open_plain_file_at(folder.get(), where.file.c_str(), O_RDONLY));
  if (file.get() < 0) return std::nullopt;

  const auto offset = static_cast<std::uint64_t>(where.offset);
  const auto end = offset + static_cast<std::uint64_t>(where.length);
  // For a noted length of 500, a member of 520 bytes is cut off at the end and never completes,
  // and one of 480 completes but fails the length test below.
  const auto member = raw::inflate_member_at(file.get(), offset, end);
  // The member must fill the noted stretch exactly: otherwise the note and the file disagree.
  if (!member || member->compressed_length != static_cast<std::uint64_t>(where.length)) {
    return std::nullopt;
  }
  const auto record = raw::parse_warc_record(member->content);
  if (!record) return std::nullopt;
  return stored_answer_of(*record);
}

std::vector<KeptRecord> kept_records(const std::filesystem::path& warc_file) {
  const raw::Descriptor file(raw::open_plain_file(warc_file, O_RDONLY));
  if (file.get() < 0) throw FileError(errno, warc_file);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw FileError(errno, warc_file);

  std::vector<KeptRecord> records;
  // The size measured above bounds the walk, so records appended meanwhile are not visited.
  raw::walk_records(
      file.get(), static_cast<std::uint64_t>(info.st_size),
      [&records](std::uint64_t offset, std::uint64_t length, const raw::WarcRecordView& record) {
        KeptRecord kept;
        kept.type = record.field("WARC-Type");
        kept.offset = static_cast<std::int64_t>(offset);
        kept.length = static_cast<std::int64_t>(length);
        // Stays empty for a record such as "warcinfo", which is still listed with its place.
        kept.answer = stored_answer_of(record);
        records.push_back(std::move(kept));
      });
  return records;
}

KeptAnswersSize kept_answers_size(const std::filesystem::path& account_folder) {
  KeptAnswersSize size;
  const int folder = raw::open_raw_folder(account_folder);
  if (folder < 0) return size;
  // fdopendir takes the descriptor over; closedir closes it.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(folder), ::closedir);
  // A failed fdopendir has not taken the descriptor, so it is closed here.
  if (!listing) {
    ::close(folder);
    return size;
  }
  while (const dirent* entry = ::readdir(listing.get())) {
    if (!is_warc_file_name(entry->d_name)) continue;
    struct stat info {};
    // A link is reported as itself and dropped by the next test; an entry that vanished since
    // readdir is skipped.
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    ++size.files;
    size.bytes += static_cast<std::uint64_t>(info.st_size);
  }
  return size;
}

}  // namespace loomhaven
