// The Excel exports of the owner's posts and guestbook, read back by openpyxl (an
// independent reader) cell by cell.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/source_workbook.h"
#include "files/md5.h"
#include "source_fixtures.h"
#include "support/recording_sinks.h"
#include "support/workbook_reader.h"

namespace loomhaven {
namespace {

using Cells = std::vector<nlohmann::json>;

// Each row as its cells: a text as the string, a number as the number, an empty cell as
// null, with the empty cells at a row's end left off.
std::vector<Cells> rows_of(const std::filesystem::path& workbook) {
  // The false argument turns parse exceptions off: output that is not JSON gives a discarded
  // value, which is no object, so a failed read ends as a test failure and an empty list, not as
  // an exception.
  const auto book = nlohmann::json::parse(testing::workbook_as_read(workbook), nullptr, false);
  EXPECT_TRUE(book.is_object()) << "openpyxl could not read " << workbook;
  std::vector<Cells> rows;
  if (!book.is_object()) return rows;
  EXPECT_EQ(book["sheets"].size(), 1U);
  for (const auto& row : book["rows"]) {
    Cells cells;
    for (const auto& cell : row) {
      if (cell.is_null()) {
        cells.emplace_back(nullptr);
      } else if (cell["t"] == "n") {
        // The number stays a JSON number, so a count of 5 and a text "5" differ in the dumps the
        // tests compare.
        cells.push_back(cell["v"]);
      } else {
        EXPECT_EQ(cell["t"], "s") << cell.dump();
        cells.push_back(cell["v"]);
      }
    }
    while (!cells.empty() && cells.back().is_null()) cells.pop_back();
    // A row with no cells left is still added, so that row indexes keep matching the sheet.
    rows.push_back(cells);
  }
  return rows;
}

// The picture's name depends on its address alone, so p1 and p2, which share the address of the
// saved picture, must name the same file.
std::string file_of(const std::string& address) {
  return "images/" + string_to_md5(address) + ".jpg";
}

TEST(PostsWorkbook, OneRowPerPostWithTheThreadInOneCell) {
  testing::TempDir dir;
  const testing::FixturePictures pictures;
  // Two pictures are put in the folder before SavedPostPictures is built over the target. Of p1's
  // six addresses those two name a file and the other four read 未保存, line for line with the
  // address cell.
  testing::put_pictures(dir.path(), {pictures.saved, pictures.thumbnail_only});
  const auto posts = testing::fixture_posts();
  const auto target = testing::target_in(dir.path(), "全部说说");
  testing::RecordingStatus status;
  report_export(export_posts_workbook(posts, target, SavedPostPictures(target)), status);
  const auto file = dir.path() / "12345_全部说说_data.xlsx";
  ASSERT_EQ(status.reports(),
            (std::vector<testing::Report>{{"导出成功 请查看 " + file.string(), "SUCCESS"}}));

  // The hostile text must come back from the cells exactly as it went in, inside the names and
  // contents joined around it.
  const std::string& h = testing::hostile_text;
  const std::vector<Cells> expected = {
      {"编号", "时间", "内容", "仅自己可见", "位置", "设备", "转发自", "评论数", "转发数", "图片数",
       "图片地址", "图片文件", "评论"},
      {"p1", "2024-05-01 08:30:00", posts[0].content, "否", "上海 & <浦东>", "iPhone \"15\"",
       nullptr, 5, 1, 6,
       "https://pics.example/a/l.jpg?x=1&y=2\nhttps://pics.example/b/l-fails.jpg\n"
       "https://pics.example/c/l-fails.jpg\nhttps://pics.example/d/s.jpg\n"
       "javascript:alert(1)\nfile:///etc/passwd",
       file_of(pictures.saved.largest) + "\n未保存\n未保存\n" +
           file_of(pictures.thumbnail_only.small) + "\n未保存\n未保存",
       "小红 " + h + "（222） 2024-05-01 09:00:00：评论一 " + h +
           "\n    ↳ Ann（12345） 2024-05-01 09:05:30：回复一\n      第二行"
           "\n    ↳ 333 1970-01-01 08:00:00：回复二 &"
           "\n老王（444） 2024-05-01 09:05:30：评论二"},
      {"p2", "2024-03-02 10:00:00", "仅自己可见的说说", "是", nullptr, nullptr,
       "原作者 " + h + "（555）：原文 & <b>粗</b>", 0, 0, 1, pictures.saved.largest,
       file_of(pictures.saved.largest)},
      {"p3", nullptr, nullptr, "否", nullptr, nullptr, nullptr, 0, 0, 0},
  };
  const auto rows = rows_of(file);
  // ASSERT stops the test on a wrong row count, because the loop indexes both lists by the same
  // number.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(nlohmann::json(rows[r]).dump(), nlohmann::json(expected[r]).dump()) << "row " << r;
  }
}

TEST(GuestbookWorkbook, OneRowPerMessageWithTheRepliesInOneCell) {
  testing::TempDir dir;
  const auto messages = testing::fixture_guestbook();
  ASSERT_TRUE(
      export_guestbook_workbook(messages, testing::target_in(dir.path(), "留言板")).succeeded());
  const std::string& h = testing::hostile_text;
  // QQ numbers are expected as text, unlike the counts of the posts sheet. The two replies of g1
  // share one cell, a line each, and the missing time and number of g3 are null because filled
  // cells follow them.
  const std::vector<Cells> expected = {
      {"编号", "时间", "QQ", "昵称", "内容", "仅主人可见", "回复"},
      {"g1", "2023-12-31 23:59:59", "222", "小红 " + h, "留言 " + h + "\n第二行", "否",
       "Ann（12345） 2024-03-02 11:11:11：谢谢 & <3\nAnn（12345） 2024-03-02 11:11:11：再谢"},
      {"g2", "2023-06-02 07:00:00", "666", nullptr, "悄悄话", "是"},
      {"g3", nullptr, nullptr, "无名", nullptr, "否"},
  };
  const auto rows = rows_of(dir.path() / "12345_留言板_data.xlsx");
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(nlohmann::json(rows[r]).dump(), nlohmann::json(expected[r]).dump()) << "row " << r;
  }
}

TEST(SourceWorkbook, AnEmptyListGivesTheHeaderRowAlone) {
  testing::TempDir dir;
  const auto target = testing::target_in(dir.path(), "全部说说");
  ASSERT_TRUE(export_posts_workbook({}, target, SavedPostPictures(target)).succeeded());
  const auto rows = rows_of(dir.path() / "12345_全部说说_data.xlsx");
  ASSERT_EQ(rows.size(), 1U);
  // All 13 headings hold text, so rows_of trims none of them and the size is the column count.
  EXPECT_EQ(rows[0].size(), 13U);
}

}  // namespace
}  // namespace loomhaven
