#include "export/json_export.h"

#include <nlohmann/json.hpp>

#include "export/json_array.h"
#include "export/text_out.h"
#include "files/atomic_file.h"

namespace loomhaven {

namespace {

using ordered_json = nlohmann::ordered_json;

ordered_json text_or_null(const std::optional<std::string>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json object_for(const User& user) {
  ordered_json o = ordered_json::object();
  o["username"] = user.username;
  o["uin"] = user.uin;
  o["link"] = user.link;
  o["avatar_url"] = user.avatar_url;
  return o;
}

ordered_json object_for(const Message& message) {
  const AuthorFields author = author_of(message);
  ordered_json o = ordered_json::object();
  o["username"] = author.username;
  o["time"] = message.time ? ordered_json(message.time->to_text()) : ordered_json(nullptr);
  o["content"] = text_or_null(message.content);
  o["images"] = text_or_null(message.images);
  o["comment"] = message.comment ? text_or_null(message.comment->content) : ordered_json(nullptr);
  o["avatar_url"] = author.avatar_url;
  return o;
}

}  // namespace

// Each object is dumped on its own, one level in, rather than one tree of the whole list:
// the text is the same, and a list of 100,000 messages never exists as a JSON tree.
void write_json(const std::vector<ListRecord>& records, TextOut& out) {
  JsonArrayOut array(out);
  for (const auto& record : records) {
    if (is_missing(record)) continue;
    array.add(std::visit([](const auto& r) { return object_for(*r); }, record));
  }
  array.finish();
}

std::string build_json(const std::vector<ListRecord>& records, std::string_view eol) {
  TextOut out(eol, text_room(records, 160));
  write_json(records, out);
  return out.take();
}

ExportResult export_json(const std::vector<ListRecord>& records, const ExportTarget& target) {
  return write_export_file(ExportFormat::json, target, [&](const std::string& path) {
    write_text_file(path, target.eol, [&](TextOut& out) { write_json(records, out); });
  });
}

}  // namespace loomhaven
