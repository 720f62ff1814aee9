// What every export takes: the list's records in order, and where and under which name
// its file goes. Also the small rules the four formats share.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/platform.h"
#include "model/list_record.h"
#include "model/records.h"
#include "model/session_state.h"
#include "model/status.h"

namespace loomhaven {

struct ExportTarget {
  // The output folder; empty while none could be made, and then nothing is written.
  std::string save_path;
  // The logged-in account's number and the list's title: the file is named by both.
  std::string uin;
  std::string title;
  std::string eol = std::string{native_eol()};
  // Joins the picture folder to the output folder and forms the page's picture references.
  std::string separator = std::string{native_separator()};
};

// The target for one list of the logged-in account, read from the state under its lock,
// or from a snapshot taken earlier.
ExportTarget export_target(const SessionState& state, std::string title);
ExportTarget export_target(const StateSnapshot& snapshot, std::string title);

// "{save_path}/{uin}_{title}_data.{ext}": "/" on every platform, nothing cleaned.
std::string export_path(const ExportTarget& target, std::string_view ext);

// The report of an export or picture refused because no output folder exists.
inline constexpr std::string_view no_output_folder_text =
    "没有可用的输出目录（用户目录未能创建），未写入任何文件";

// An author's fields; a message without author gives empty ones instead of failing.
struct AuthorFields {
  std::string_view uin;
  std::string_view username;
  std::string_view avatar_url;
};
AuthorFields author_of(const Message& message);

// Room for a format's whole text: the records' values, twice over for escapes, and
// `per_record` bytes of layout each. Reserved but untouched memory costs no resident
// pages, while a string that outgrows its room briefly holds the old and the new copy.
std::size_t text_room(const std::vector<ListRecord>& records, std::size_t per_record);

// Every "\n" of the text, the values' own included, as the line ending `eol`.
std::string with_eol(std::string text, std::string_view eol);

}  // namespace loomhaven
