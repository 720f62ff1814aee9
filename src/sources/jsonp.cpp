#include "sources/jsonp.h"

namespace loomhaven::sources {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '.';
}

std::optional<std::string_view> bare_object(std::string_view text) {
  text = trimmed(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string_view> jsonp_object(std::string_view text) {
  text = trimmed(text);
  // A leading byte-order mark is no part of the answer.
  if (text.starts_with("\xEF\xBB\xBF")) text = trimmed(text.substr(3));
  if (!text.empty() && text.front() == '{') return bare_object(text);
  std::size_t name_end = 0;
  while (name_end < text.size() && is_name_char(text[name_end])) ++name_end;
  if (name_end == 0) return std::nullopt;
  std::string_view rest = trimmed(text.substr(name_end));
  if (rest.empty() || rest.front() != '(') return std::nullopt;
  rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ';' || is_space(rest.back()))) rest.remove_suffix(1);
  if (rest.empty() || rest.back() != ')') return std::nullopt;
  rest.remove_suffix(1);
  return bare_object(rest);
}

}  // namespace loomhaven::sources
