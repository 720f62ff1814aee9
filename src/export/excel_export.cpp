#include "export/excel_export.h"

#include <array>

#include "export/workbook_file.h"

namespace loomhaven {

namespace {

enum class Column { type, username, qq, avatar_url, time, content, images, comment };
constexpr std::size_t column_count = 8;

constexpr std::array<std::string_view, column_count> column_names = {
    "Type", "Username", "QQ", "Avatar URL", "Time", "Content", "Images", "Comment"};

constexpr std::array<Column, 4> user_columns = {Column::type, Column::username, Column::qq,
                                                Column::avatar_url};
constexpr std::array<Column, 7> message_columns = {
    Column::type,    Column::username, Column::avatar_url, Column::time,
    Column::content, Column::images,   Column::comment};

// One record's cells by column; a column the record does not have stays absent. Views
// into the record, so that a row costs no copies.
struct Row {
  std::array<std::optional<std::string_view>, column_count> cells{};
  std::string time;  // the one value that is made, not read

  void set(Column c, std::string_view value) { cells[static_cast<std::size_t>(c)] = value; }
};

std::string_view or_empty(const std::optional<std::string>& value) {
  return value ? std::string_view{*value} : std::string_view{};
}

void fill(Row& row, const User& user) {
  row.set(Column::type, "User");
  row.set(Column::username, user.username);
  row.set(Column::qq, user.uin);
  row.set(Column::avatar_url, user.avatar_url);
}

void fill(Row& row, const Message& message) {
  const AuthorFields author = author_of(message);
  row.time = message.time ? message.time->to_text() : std::string{};
  row.set(Column::type, "Message");
  row.set(Column::username, author.username);
  row.set(Column::avatar_url, author.avatar_url);
  row.set(Column::time, row.time);
  row.set(Column::content, or_empty(message.content));
  row.set(Column::images, or_empty(message.images));
  row.set(Column::comment,
          message.comment ? or_empty(message.comment->content) : std::string_view{});
}

// Where each column stands in the worksheet, or -1 when no row has it.
std::array<int, column_count> column_positions(const std::vector<ListRecord>& records) {
  std::array<int, column_count> position;
  position.fill(-1);
  int next = 0;
  const auto add = [&](const auto& columns) {
    for (const Column c : columns) {
      auto& p = position[static_cast<std::size_t>(c)];
      if (p < 0) p = next++;
    }
  };
  // Only the first record of each kind can add columns; the others have the same ones.
  bool seen_user = false;
  bool seen_message = false;
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    if (std::holds_alternative<UserPtr>(record)) {
      if (!seen_user) add(user_columns);
      seen_user = true;
    } else {
      if (!seen_message) add(message_columns);
      seen_message = true;
    }
    if (seen_user && seen_message) break;
  }
  return position;
}

}  // namespace

std::vector<std::string> workbook_columns(const std::vector<ListRecord>& records) {
  const auto position = column_positions(records);
  std::vector<std::string> columns;
  for (std::size_t c = 0; c < column_count; ++c) {
    if (position[c] < 0) continue;
    const auto at = static_cast<std::size_t>(position[c]);
    if (columns.size() <= at) columns.resize(at + 1);
    columns[at] = column_names[c];
  }
  return columns;
}

namespace {

void fill_workbook(const std::vector<ListRecord>& records, WorkbookFile& workbook) {
  const auto position = column_positions(records);
  const auto columns = workbook_columns(records);
  // An empty list gives an empty worksheet, without even the header row.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    workbook.text(0, static_cast<std::uint16_t>(c), columns[c]);
  }
  std::uint32_t row = 1;
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    Row cells;
    std::visit([&cells](const auto& r) { fill(cells, *r); }, record);
    for (std::size_t c = 0; c < column_count; ++c) {
      if (!cells.cells[c]) continue;
      workbook.text(row, static_cast<std::uint16_t>(position[c]), *cells.cells[c]);
    }
    ++row;
  }
}

}  // namespace

void write_workbook(const std::vector<ListRecord>& records, const std::filesystem::path& path,
                    const std::filesystem::path& scratch_folder) {
  WorkbookFile workbook(path, scratch_folder);
  fill_workbook(records, workbook);
  workbook.close();
}

ExportResult export_excel(const std::vector<ListRecord>& records, const ExportTarget& target) {
  return write_workbook_export(target,
                               [&](WorkbookFile& workbook) { fill_workbook(records, workbook); });
}

}  // namespace loomhaven
