#include "export/excel_export.h"

#include <xlsxwriter.h>

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>

#include "export/atomic_file.h"
#include "model/utf8.h"

namespace loomhaven {

namespace {

enum class Column { type, username, qq, avatar_url, time, content, images, comment };
constexpr std::size_t column_count = 8;

constexpr std::array<std::string_view, column_count> column_names = {
    "Type", "Username", "QQ", "Avatar URL", "Time", "Content", "Images", "Comment"};

// A cell holds at most this many characters; a longer text is cut rather than dropped.
constexpr std::size_t max_cell_characters = 32767;

struct Cell {
  Column column;
  std::string value;
};

std::vector<Cell> cells_of(const User& user) {
  return {{Column::type, "User"},
          {Column::username, user.username},
          {Column::qq, user.uin},
          {Column::avatar_url, user.avatar_url}};
}

std::vector<Cell> cells_of(const Message& message) {
  const AuthorFields author = author_of(message);
  const auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string{}; };
  return {{Column::type, "Message"},
          {Column::username, std::string{author.username}},
          {Column::avatar_url, std::string{author.avatar_url}},
          {Column::time, message.time ? message.time->to_text() : std::string{}},
          {Column::content, text(message.content)},
          {Column::images, text(message.images)},
          {Column::comment, message.comment ? text(message.comment->content) : std::string{}}};
}

std::vector<Cell> cells_of(const ExportRecord& record) {
  return std::visit([](const auto& r) { return cells_of(*r); }, record);
}

// Where each column stands in the worksheet, or -1 when no row has it.
std::array<int, column_count> column_positions(const std::vector<ExportRecord>& records) {
  std::array<int, column_count> position;
  position.fill(-1);
  int next = 0;
  // Only the first record of each kind can add columns; the others have the same ones.
  bool seen_user = false;
  bool seen_message = false;
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    bool& seen = std::holds_alternative<UserPtr>(record) ? seen_user : seen_message;
    if (seen) continue;
    seen = true;
    for (const Cell& cell : cells_of(record)) {
      auto& p = position[static_cast<std::size_t>(cell.column)];
      if (p < 0) p = next++;
    }
    if (seen_user && seen_message) break;
  }
  return position;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Workbook readers decode "_xHHHH_" to one character (the writer uses it for control
// characters); a text that holds such a sequence itself must keep it, so its "_" is
// escaped as "_x005F_".
std::string protect_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
        is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_') {
      out += "_x005F_";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The XML inside the workbook accepts valid UTF-8 only, and a cell has a length limit.
std::string cell_text(std::string_view value) {
  std::string text = protect_escapes(utf8::sanitize(value));
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (++characters > max_cell_characters) {
      text.resize(pos);
      break;
    }
    utf8::next(text, pos);
  }
  return text;
}

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook != nullptr) workbook_close(workbook);
  }
};

void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

}  // namespace

std::vector<std::string> workbook_columns(const std::vector<ExportRecord>& records) {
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

void write_workbook(const std::vector<ExportRecord>& records, const std::filesystem::path& path) {
  const std::string folder = path.parent_path().string();
  lxw_workbook_options options{};
  // Each row goes to disk as soon as the next begins; its scratch files go beside the
  // workbook, not into a temp folder that may live in memory.
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = folder.empty() ? std::string{"."} : folder;
  options.tmpdir = tmpdir.data();
  options.use_zip64 = LXW_TRUE;
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(path.c_str(), &options));
  if (!workbook) throw std::runtime_error("cannot create the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
  if (sheet == nullptr) throw std::runtime_error("cannot add a worksheet");

  const auto position = column_positions(records);
  const auto columns = workbook_columns(records);
  // An empty list gives an empty worksheet, without even the header row.
  if (!columns.empty()) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      check(
          worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), columns[c].c_str(), nullptr));
    }
  }
  lxw_row_t row = 1;
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    if (row >= LXW_ROW_MAX) throw std::runtime_error("too many rows for one worksheet");
    for (Cell& cell : cells_of(record)) {
      const std::string text = cell_text(cell.value);
      const auto col = static_cast<lxw_col_t>(position[static_cast<std::size_t>(cell.column)]);
      check(worksheet_write_string(sheet, row, col, text.c_str(), nullptr));
    }
    ++row;
  }
  lxw_workbook* raw = workbook.release();
  check(workbook_close(raw));
}

void export_excel(const std::vector<ExportRecord>& records, const ExportTarget& target,
                  StatusSink& status) {
  if (!require_output_folder(target, status)) return;
  try {
    const std::string path = export_path(target, "xlsx");
    PendingFile pending(path);
    write_workbook(records, pending.temp_path());
    pending.commit();
    status.log("导出成功 请查看 " + path, status::success);
  } catch (const std::exception& e) {
    status.log(e.what(), status::error);
  }
}

}  // namespace loomhaven
