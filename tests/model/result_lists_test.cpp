// The table of lists and the one rule for which formats a list offers, shared by the
// window's export menu and the command-line exporter.
#include "model/result_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace loomhaven {
namespace {

// Checks the table of result lists and the names of the export formats. The format test compares
// whole vectors, so the order of the offered formats counts as well as their presence. The list
// test gives a Lists one distinct record per list and walks result_lists(), while the last test
// converts between formats and extensions in both directions.
TEST(ResultLists, OfferedFormatsFollowTheCardsAndTheSize) {
  using F = ExportFormat;
  const struct {
    CardKind cards;
    std::size_t records;
    std::vector<ExportFormat> offered;
  } cases[] = {
      {CardKind::message, 0, {F::json, F::excel, F::markdown}},
      {CardKind::message, 1, {F::json, F::excel, F::markdown, F::html}},
      {CardKind::user, 0, {F::json, F::excel, F::markdown}},
      {CardKind::user, 5, {F::json, F::excel, F::markdown}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formats_offered(c.cards, c.records), c.offered)
        << static_cast<int>(c.cards) << " " << c.records;
  }
}

TEST(ResultLists, EachListReadsItsOwnListOnce) {
  Lists lists;
  const auto message = [](std::string content) {
    auto m = std::make_shared<Message>();
    m->content = std::move(content);
    return m;
  };
  lists.user_says = {message("User")};
  lists.leaves = {message("Leave")};
  lists.forward = {message("Forward")};
  lists.other = {message("Other")};
  lists.all_messages = {message("all")};
  // The first argument becomes the uin, which the loop below reads back and compares with the key.
  lists.friends = {std::make_shared<User>("Friends", "someone")};

  std::set<std::string_view> keys;
  for (const ResultList& list : result_lists()) {
    EXPECT_TRUE(keys.insert(list.key).second) << list.key;
    // Compares addresses, so the lookup must return the table's own entry and not an equal copy.
    EXPECT_EQ(find_result_list(list.key), &list);
    const auto records = list.records(lists);
    ASSERT_EQ(records.size(), 1u) << list.key;
    // std::get throws if a list's cards disagree with the kind of record it returns.
    const std::string seen = list.cards == CardKind::message
                                 ? *std::get<MessagePtr>(records[0])->content
                                 : std::get<UserPtr>(records[0])->uin;
    EXPECT_EQ(seen, list.key);
  }
  // Six lists were filled with distinct values but five keys are expected, so one of them has no
  // row in the table.
  EXPECT_EQ(keys.size(), 5u);
  EXPECT_EQ(find_result_list("Pictures"), nullptr);
}

TEST(ExportFormats, NamesAreTheExtensions) {
  for (const ExportFormatInfo& f : export_formats()) {
    EXPECT_EQ(format_named(f.extension), f.format);
    EXPECT_EQ(extension_of(f.format), f.extension);
  }
  // The enumerator's name is not accepted in place of the extension, and matching is
  // case-sensitive.
  EXPECT_EQ(format_named("excel"), std::nullopt);
  EXPECT_EQ(format_named("JSON"), std::nullopt);
  EXPECT_EQ(format_named(""), std::nullopt);
}

}  // namespace
}  // namespace loomhaven
