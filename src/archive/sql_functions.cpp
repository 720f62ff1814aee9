/*
 * Gives a connection the text folding that searches use as an SQL function, which must be
 * registered before any statement calls it.
 */
#include "archive/sql_functions.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "archive/search_fold.h"
#include "archive/sqlite_db.h"

namespace loomhaven::sql_functions {

namespace {

// loomhaven_fold(text): the text folded as searches fold it; NULL stays NULL.
void fold_function(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // NULL was answered above, so a null pointer here means SQLite ran out of memory. The byte count
  // is read after the text, since converting the value can change it.
  const auto* text = sqlite3_value_text(values[0]);
  const int size = sqlite3_value_bytes(values[0]);
  if (text == nullptr) {
    sqlite3_result_error_nomem(context);
    return;
  }
  const std::string folded = search_fold::fold(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
  // SQLite must copy: `folded` ends with this call.
  sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void register_all(sqlite::Database& db) {
  // Innocuous functions stay callable from triggers even when the schema is untrusted.
  db.check(sqlite3_create_function_v2(db.handle(), "loomhaven_fold", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, fold_function, nullptr, nullptr, nullptr),
           "注册函数");
}

}  // namespace loomhaven::sql_functions
