// Reading the kept answers again: one answer by where the archive noted it, every record
// of a file in order, and how much room the raw folder takes. Reading never changes a
// file and never follows a link inside the account's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/answer_log.h"

namespace loomhaven {

// A response record as read back.
struct StoredAnswer {
  std::string target_uri;
  // As written: "2026-12-17T18:00:00Z".
  std::string warc_date;
  long status = 0;
  // "" when the answer had none.
  std::string content_type;
  std::string body;
  // "sha1:" and base32, as the record states it (not computed again).
  std::string payload_digest;
};

// The response record of the member at where.offset and where.length in raw/where.file;
// nothing when the file is missing or not a plain file, the name is not a WARC file's
// name, the bytes there are torn or no single member, or the record is no response.
std::optional<StoredAnswer> read_kept_answer(const std::filesystem::path& account_folder,
                                             const KeptAnswer& where);

struct KeptRecord {
  // The record's WARC-Type ("warcinfo", "response").
  std::string type;
  std::int64_t offset = 0;
  std::int64_t length = 0;
  // Set for a response record whose block is an HTTP answer.
  std::optional<StoredAnswer> answer;
};

// Every complete record of one WARC file in order, damaged stretches stepped over (for
// tests and tools). Throws FileError when the file cannot be opened (a link is refused).
std::vector<KeptRecord> kept_records(const std::filesystem::path& warc_file);

// raw/`name` in the account's folder when `name` is one the writer could have given (one
// plain name ending ".warc.gz"), nothing otherwise: a name read from an archive must not
// lead anywhere else.
std::optional<std::filesystem::path> kept_answers_file(const std::filesystem::path& account_folder,
                                                       std::string_view name);

struct KeptAnswersSize {
  int files = 0;
  std::uint64_t bytes = 0;
};

// The WARC files in the account's raw folder and their total size; nothing when there is
// no such folder or it is a link.
KeptAnswersSize kept_answers_size(const std::filesystem::path& account_folder);

}  // namespace loomhaven
