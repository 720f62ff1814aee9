/*
 * Decodes the profile body in stages: GBK to UTF-8, the callback wrapper off, then JSON. Text that
 * cannot be decoded or parsed throws, whereas JSON that merely lacks a field comes back as an
 * answer naming it.
 */
#include "service/profile_body.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "service/gbk.h"

namespace loomhaven {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string unwrap_profile_text(std::string_view text) {
  static constexpr std::string_view wrapper_start = "_Callback(";
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  // The constant serves as a set of characters, not as a prefix. Stripping stops at the "{" of an
  // object, which is not in the set: _Callback({"code":0}); becomes {"code":0}.
  while (!text.empty() && wrapper_start.find(text.front()) != std::string_view::npos) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ')' || text.back() == ';')) text.remove_suffix(1);
  return std::string{text};
}

ProfileAnswer read_profile_answer(std::string_view gbk_body) {
  const auto text = gbk_to_utf8(gbk_body);
  if (!text) throw std::runtime_error("个人资料不是有效的 GBK 文本");
  // With exceptions turned off, malformed text gives a discarded value, so the caller gets this
  // function's own message instead of the parser's.
  const auto json = nlohmann::json::parse(unwrap_profile_text(*text), nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("个人资料不是有效的 JSON");
  std::optional<long long> code;
  // Read before data is looked at, so that an answer without data still carries its code. A code
  // given as a string, such as "0", counts as absent.
  if (json.is_object() && json.contains("code") && json["code"].is_number_integer()) {
    code = json["code"].get<long long>();
  }
  if (!json.is_object() || !json.contains("data") || !json["data"].is_object()) {
    return ProfileAnswer{std::nullopt, "个人资料中没有 data", code};
  }
  const auto& data = json["data"];
  if (!data.contains("nick") || !data["nick"].is_string()) {
    return ProfileAnswer{std::nullopt, "个人资料中没有 nick", code};
  }
  return ProfileAnswer{data["nick"].get<std::string>(), {}, code};
}

}  // namespace loomhaven
