// The owner's lists an archive holds, read in one go for the exports of everything. An
// archive that cannot give them gives none, so that an export is never failed for their
// sake: then only the feed's lists are written, as before these lists existed.
#pragma once

#include <filesystem>

#include "archive/archive.h"
#include "sources/source_lists.h"

namespace loomhaven {

// Each list of `archive` that was ever walked, newest first, with its figures; nothing when
// reading fails.
sources::SourceLists held_source_lists(Archive& archive);

// The same from the archive in an account's folder, opened only to read (beside a harvest
// of this process that may be writing it); nothing when the folder holds no archive, or
// one of an earlier version, or one that cannot be read.
sources::SourceLists held_source_lists_in(const std::filesystem::path& account_folder);

}  // namespace loomhaven
