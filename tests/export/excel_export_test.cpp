/*
 * Lists of people, messages, both mixed and none are exported to workbooks in a temporary folder,
 * and the cells are compared with the expected texts. export_excel writes the file and
 * report_export passes its outcome to a recording status. read_back then has a separate reader
 * turn the workbook into JSON, which text_rows reduces to rows of strings. The column order is
 * also tested alone, without a file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/excel_export.h"
#include "export_fixtures.h"
#include "support/recording_sinks.h"
#include "support/workbook_reader.h"

namespace loomhaven {
namespace {

using Strings = std::vector<std::string>;

// With exceptions off, output that is not JSON gives a discarded value instead of a throw. The
// tests therefore check is_object() before they look inside the book.
nlohmann::json read_back(const std::filesystem::path& workbook) {
  return nlohmann::json::parse(testing::workbook_as_read(workbook), nullptr, false);
}

// Every non-empty cell must be text; an empty one reads as "".
std::vector<Strings> text_rows(const nlohmann::json& book) {
  // Empty cells at the end of a row are dropped, so expected rows may be shorter than the header.
  // An empty cell between filled ones stays as "" and keeps later cells in their columns.
  std::vector<Strings> rows;
  for (const auto& row : book["rows"]) {
    Strings cells;
    for (const auto& cell : row) {
      if (cell.is_null()) {
        cells.emplace_back();
        continue;
      }
      EXPECT_EQ(cell["t"], "s") << cell.dump();
      cells.push_back(cell["v"].get<std::string>());
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    rows.push_back(cells);
  }
  return rows;
}

TEST(WorkbookColumns, UnionInOrderOfFirstAppearance) {
  const auto people = to_list_records(testing::fixture_people());
  const auto messages = to_list_records(testing::fixture_messages());
  const Strings user_columns = {"Type", "Username", "QQ", "Avatar URL"};
  const Strings message_columns = {"Type",    "Username", "Avatar URL", "Time",
                                   "Content", "Images",   "Comment"};
  EXPECT_EQ(workbook_columns(people), user_columns);
  EXPECT_EQ(workbook_columns(messages), message_columns);
  EXPECT_TRUE(workbook_columns({}).empty());
  // The person brings QQ in third place, and the message then adds just the columns still lacking,
  // from Time on. With the message first, as below, QQ comes last.
  EXPECT_EQ(
      workbook_columns({people[0], messages[0]}),
      (Strings{"Type", "Username", "QQ", "Avatar URL", "Time", "Content", "Images", "Comment"}));
  // A null message in front adds no column and does not disturb the order set by the records after
  // it.
  EXPECT_EQ(
      workbook_columns({MessagePtr{}, messages[0], people[0]}),
      (Strings{"Type", "Username", "Avatar URL", "Time", "Content", "Images", "Comment", "QQ"}));
}

TEST(ExportExcel, ReadBackByAnIndependentReaderCellByCell) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  const auto target = testing::target_in(dir.path(), "说说列表");
  report_export(export_excel(to_list_records(testing::fixture_messages()), target), status);
  const std::string path = dir.str() + "/12345_说说列表_data.xlsx";
  ASSERT_EQ(status.reports(),
            (std::vector<testing::Report>{{"导出成功 请查看 " + path, "SUCCESS"}}));

  const auto book = read_back(path);
  ASSERT_TRUE(book.is_object()) << "openpyxl could not read the workbook";
  EXPECT_EQ(book["sheets"].size(), 1U);
  const std::string ann = "http://q.qlogo.cn/g?b=qq&nk=12345&s=100";
  // A fraction of a second is written with six digits, as in 04:05.250000, and left out when there
  // is none. The message without an author keeps empty name and avatar cells, and control
  // characters such as \x1f come back unchanged.
  const std::vector<Strings> expected = {
      {"Type", "Username", "Avatar URL", "Time", "Content", "Images", "Comment"},
      {"Message", "Ann", ann, "2019-03-04 12:34:00", "第一条 <b>&amp; \"引号\" \\ 反斜杠",
       testing::shared_picture, "好！ \"c\" & <d>"},
      {"Message", "Bob", "http://q.qlogo.cn/g?b=qq&nk=222&s=100", "2020-01-02 03:04:05.250000",
       "line1\nline2\ttab\x1f\b\f\r end"},
      {"Message", "", "", "2021-06-07 08:09:10", "无作者", "local/pic.jpg"},
      {"Message", "小明 \"引号\" \\ <斜杠>", "http://q.qlogo.cn/g?b=qq&nk=67890&s=100",
       "2022-12-31 23:59:59.000001", "", "ftp://x/http.jpg"},
      {"Message", "Ann", ann, "2023-01-01 00:00:00", "同图", testing::shared_picture},
  };
  EXPECT_EQ(text_rows(book), expected);
}

TEST(ExportExcel, PeopleAndAMixedListLeaveCellsEmptyWhereARowHasNoColumn) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  auto records = to_list_records(testing::fixture_people());
  // A message has no QQ, so its row must hold an empty cell there, with the avatar still in the
  // fourth column.
  records.push_back(testing::fixture_messages()[4]);
  report_export(export_excel(records, testing::target_in(dir.path(), "好友列表")), status);
  const auto book = read_back(dir.path() / "12345_好友列表_data.xlsx");
  ASSERT_TRUE(book.is_object());
  const std::string ann = "http://q.qlogo.cn/g?b=qq&nk=12345&s=100";
  const std::vector<Strings> expected = {
      {"Type", "Username", "QQ", "Avatar URL", "Time", "Content", "Images", "Comment"},
      {"User", "Ann", "12345", ann},
      {"User", "小明 \"引号\" \\ <斜杠>", "67890", "http://q.qlogo.cn/g?b=qq&nk=67890&s=100"},
      {"Message", "Ann", "", ann, "2023-01-01 00:00:00", "同图", testing::shared_picture},
  };
  EXPECT_EQ(text_rows(book), expected);
}

TEST(ExportExcel, EmptyListGivesOneEmptySheetAndOddTextsSurvive) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  report_export(export_excel({}, testing::target_in(dir.path(), "其他列表")), status);
  const auto empty = read_back(dir.path() / "12345_其他列表_data.xlsx");
  ASSERT_TRUE(empty.is_object());
  EXPECT_EQ(empty["sheets"].size(), 1U);
  // With no records there is no header row either, though the sheet itself must exist.
  EXPECT_TRUE(empty["rows"].empty());

  // A cell holds at most 32,767 characters; the rest of the row must still be there.
  auto m = std::make_shared<Message>();
  std::string long_text;
  for (int i = 0; i < 40000; ++i) long_text += "长";
  m->content = long_text;
  m->images = "https://p/x.jpg";
  // The workbook's own escape form, present in a text, must come back as written.
  auto escaped = std::make_shared<Message>();
  escaped->content = "_x0041_ and _x000D_";
  report_export(export_excel(to_list_records(std::vector<MessagePtr>{m, escaped}),
                             testing::target_in(dir.path(), "转发列表")),
                status);
  const auto book = read_back(dir.path() / "12345_转发列表_data.xlsx");
  ASSERT_TRUE(book.is_object());
  const auto rows = text_rows(book);
  ASSERT_EQ(rows.size(), 3U);
  ASSERT_EQ(rows[1].size(), 6U);
  // The limit counts characters, while substr counts bytes. Each 长 takes three bytes in UTF-8, so
  // the 40000 characters are cut to 32767 * 3 = 98301 bytes, with no character split.
  EXPECT_EQ(rows[1][4], long_text.substr(0, 32767 * 3));
  EXPECT_EQ(rows[1][5], "https://p/x.jpg");
  // Written without protection, _x0041_ would be read back as the letter A.
  EXPECT_EQ(rows[2], (Strings{"Message", "", "", "", "_x0041_ and _x000D_"}));
  // One success for the empty list and one for the cut text: shortening a cell is not reported as
  // a failure.
  EXPECT_EQ(status.messages(status::success).size(), 2U);
}

}  // namespace
}  // namespace loomhaven
