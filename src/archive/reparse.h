// Reading the kept answers again: every message that notes the last answer that carried it
// is made anew from that answer by this version's parser, its relative times read against
// the moment the answer came. Nothing is asked of the service; walks, checkpoints, ranks
// and identities of records stay as they are (each record keeps its place: it is the item
// at the same place in the same answer). Messages of runs before answers were kept, and
// those whose answer is gone, stay as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "archive/archive.h"
#include "model/endpoints.h"

namespace loomhaven {

struct ReparseReport {
  std::int64_t answers = 0;          // kept answers read
  std::int64_t answers_missing = 0;  // noted, but the file or the record is gone or torn
  std::int64_t messages = 0;         // messages read again
  std::int64_t changed = 0;          // of these, the ones that changed
  std::int64_t untraced = 0;         // messages that note no answer
};

// The body of a kept answer; nothing when it cannot be read.
using ReadKeptBody = std::function<std::optional<std::string>(const KeptAnswer& where)>;

// All in one transaction: a failure changes nothing (ArchiveError, in the user's words).
ReparseReport reparse_archive(Archive& archive, const Endpoints& endpoints,
                              const ReadKeptBody& read_body);

// The same, reading the answers from the raw folder beside the archive.
ReparseReport reparse_archive(Archive& archive, const Endpoints& endpoints);

}  // namespace loomhaven
