// Mending a WARC file after a crash: a record being written when the program ended
// leaves a torn gzip member at the end, which the next writer cuts off before anyone
// appends after it. Only a writer calls this; a reader never changes a file.
#pragma once

#include <cstdint>
#include <filesystem>

namespace loomhaven {

// Cuts everything after the file's last complete record and returns the number of bytes
// cut (0 for an undamaged file, which is left byte for byte as it was). Damage followed
// by complete records stays: those records may be named by the archive. Throws FileError
// when the file cannot be opened (a link is refused) or cut.
std::uint64_t cut_torn_tail(const std::filesystem::path& warc_file);

}  // namespace loomhaven
