// The archive's own SQL functions, on a connection of their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "archive/sql_functions.h"
#include "archive/sqlite_db.h"

namespace loomhaven {
namespace {

std::optional<std::string> folded(sqlite::Database& db, const std::optional<std::string>& text) {
  auto statement = db.prepare("SELECT loomhaven_fold(?1)");
  statement.bind(1, text);
  statement.step();
  return statement.optional_text(0);
}

TEST(SqlFunctions, FoldFoldsTextsAsTheSearchDoesAndLeavesNullNull) {
  sqlite::Database db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // A connection that has not registered it cannot keep the search index.
  EXPECT_THROW(db.prepare("SELECT loomhaven_fold('a')"), sqlite::SqliteError);
  sql_functions::register_all(db);

  struct Case {
    std::optional<std::string> text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"ＡＢＣ abc", "abc abc"},
      {"你好　Ｗｏｒｌｄ！", "你好 world!"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("NULL"));
    EXPECT_EQ(folded(db, c.text), c.expected);
  }
}

}  // namespace
}  // namespace loomhaven
