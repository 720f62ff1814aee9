#include "export/excel_export.h"

#include <xlsxwriter.h>

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>

#include "files/atomic_file.h"
#include "model/utf8.h"

namespace loomhaven {

namespace {

enum class Column { type, username, qq, avatar_url, time, content, images, comment };
constexpr std::size_t column_count = 8;

constexpr std::array<std::string_view, column_count> column_names = {
    "Type", "Username", "QQ", "Avatar URL", "Time", "Content", "Images", "Comment"};

// A cell holds at most this many characters; a longer text is cut rather than dropped.
constexpr std::size_t max_cell_characters = 32767;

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

bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80U) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    if (utf8::next(text, pos) == utf8::replacement &&
        text.substr(start, pos - start) != "\xEF\xBF\xBD") {
      return false;
    }
  }
  return true;
}

// The text a cell can hold, in `out`: the XML inside the workbook takes valid UTF-8
// only, and a cell at most max_cell_characters characters.
void cell_text(std::string_view value, std::string& out) {
  if (is_valid_utf8(value)) {
    out.assign(value);
  } else {
    out = utf8::sanitize(value);
  }
  if (out.find("_x") != std::string::npos) out = protect_escapes(out);
  if (out.size() <= max_cell_characters) return;  // never more characters than bytes
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < out.size();) {
    if (++characters > max_cell_characters) {
      out.resize(pos);
      return;
    }
    utf8::next(out, pos);
  }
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

void write_workbook(const std::vector<ListRecord>& records, const std::filesystem::path& path,
                    const std::filesystem::path& scratch_folder) {
  const std::string folder = scratch_folder.string();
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
  std::string text;
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    if (row >= LXW_ROW_MAX) throw std::runtime_error("too many rows for one worksheet");
    Row cells;
    std::visit([&cells](const auto& r) { fill(cells, *r); }, record);
    for (std::size_t c = 0; c < column_count; ++c) {
      if (!cells.cells[c]) continue;
      cell_text(*cells.cells[c], text);
      check(worksheet_write_string(sheet, row, static_cast<lxw_col_t>(position[c]), text.c_str(),
                                   nullptr));
    }
    ++row;
  }
  lxw_workbook* raw = workbook.release();
  check(workbook_close(raw));
}

ExportResult export_excel(const std::vector<ListRecord>& records, const ExportTarget& target) {
  return write_export_file(ExportFormat::excel, target, [&](const std::string& path) {
    PendingFile pending(path);
    // The library opens its output by name; it is given the name of our own descriptor.
    write_workbook(records, pending.descriptor_path(), pending.temp_path().parent_path());
    pending.commit();
  });
}

}  // namespace loomhaven
