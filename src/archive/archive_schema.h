// The archive's tables and the ordered steps that bring any older archive up to date.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace loomhaven::sqlite {
class Database;
}

namespace loomhaven::archive_schema {

// Marks a SQLite file as one of our archives (PRAGMA application_id): "LMHV".
inline constexpr std::int32_t application_id = 0x4C4D4856;

// Step n (counted from 1) brings user_version n - 1 to n, in one transaction.
std::span<const std::string_view> migrations();
int current_version();

// Runs the steps from the archive's user_version on; a newer archive is refused before
// this is called.
void migrate(sqlite::Database& db);

}  // namespace loomhaven::archive_schema
