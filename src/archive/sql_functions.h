// The SQL functions of this program's own that the archive's schema calls: its triggers
// keep the search index with loomhaven_fold, so every connection registers them before its
// schema is brought up to date or read.
#pragma once

namespace loomhaven::sqlite {
class Database;
}

namespace loomhaven::sql_functions {

void register_all(sqlite::Database& db);

}  // namespace loomhaven::sql_functions
