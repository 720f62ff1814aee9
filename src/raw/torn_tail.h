// Mending a WARC file after a crash: a record being written when the program ended
// leaves a torn gzip member at the end, which the next writer cuts off before anyone
// appends after it. Only a writer calls this; a reader never changes a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace loomhaven {

// Cuts everything after the last complete record of raw/`name` in the account's folder
// (where the first damage begins) and returns the number of bytes cut (0 for an undamaged
// file, which is left byte for byte as it was). Only the raw folder itself is opened, never
// a link in its place, and only a regular file of the user's own with no other name: a cut
// never reaches anything outside the account. Throws FileError when the file cannot be
// opened that way (missing, a link, a pipe, a hard link, another user's, a name that is no
// WARC file's) or cut.
std::uint64_t cut_torn_tail(const std::filesystem::path& account_folder, const std::string& name);

}  // namespace loomhaven
