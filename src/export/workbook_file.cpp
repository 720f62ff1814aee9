#include "export/workbook_file.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "files/atomic_file.h"
#include "model/utf8.h"

namespace loomhaven {

namespace {

// A cell holds at most this many characters; a longer text is cut rather than dropped.
constexpr std::size_t max_cell_characters = 32767;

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

void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

void check_row(std::uint32_t row) {
  if (row >= LXW_ROW_MAX) throw std::runtime_error("too many rows for one worksheet");
}

}  // namespace

void WorkbookFile::Closer::operator()(lxw_workbook* workbook) const {
  if (workbook != nullptr) workbook_close(workbook);
}

WorkbookFile::WorkbookFile(const std::filesystem::path& path,
                           const std::filesystem::path& scratch_folder)
    : scratch_folder_(scratch_folder.empty() ? std::string{"."} : scratch_folder.string()) {
  lxw_workbook_options options{};
  // Each row goes to disk as soon as the next begins; its scratch files go beside the
  // workbook, not into a temp folder that may live in memory.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = scratch_folder_.data();
  options.use_zip64 = LXW_TRUE;
  workbook_.reset(workbook_new_opt(path.c_str(), &options));
  if (!workbook_) throw std::runtime_error("cannot create the workbook");
  sheet_ = workbook_add_worksheet(workbook_.get(), nullptr);
  if (sheet_ == nullptr) throw std::runtime_error("cannot add a worksheet");
}

WorkbookFile::~WorkbookFile() = default;

void WorkbookFile::text(std::uint32_t row, std::uint16_t column, std::string_view value) {
  check_row(row);
  cell_text(value, cell_);
  check(worksheet_write_string(sheet_, row, column, cell_.c_str(), nullptr));
}

void WorkbookFile::number(std::uint32_t row, std::uint16_t column, double value) {
  check_row(row);
  check(worksheet_write_number(sheet_, row, column, value, nullptr));
}

void WorkbookFile::close() {
  lxw_workbook* raw = workbook_.release();
  check(workbook_close(raw));
}

ExportResult write_workbook_export(const ExportTarget& target,
                                   const std::function<void(WorkbookFile& workbook)>& fill) {
  return write_export_file(ExportFormat::excel, target, [&](const std::string& path) {
    PendingFile pending(path);
    // The library opens its output by name; it is given the name of our own descriptor.
    WorkbookFile workbook(pending.descriptor_path(), pending.temp_path().parent_path());
    fill(workbook);
    workbook.close();
    pending.commit();
  });
}

}  // namespace loomhaven
