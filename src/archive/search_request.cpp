/*
 * Turns what was typed into the search bar into a MessageFilter, or into a message that says which
 * date could not be read. read_search hands each non-blank date to read_filter_date, which folds
 * and trims the text, has numbers split it into one to three integers, and fills in a missing
 * month or day from the edge asked for. Parts that fail come back as nullopt and become the user's
 * message in read_search.
 */
#include "archive/search_request.h"

#include <charconv>
#include <vector>

#include "archive/search_fold.h"
#include "model/ascii_text.h"

namespace loomhaven {

namespace {

// The runs of ASCII digits, each separated by exactly one separator; the Chinese form
// may end with its last unit ("2019年3月4日", "2019年").
std::optional<std::vector<int>> numbers(std::string_view text) {
  static constexpr std::string_view year_unit = "年";
  static constexpr std::string_view month_unit = "月";
  static constexpr std::string_view day_unit = "日";
  std::vector<int> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t begin = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    // An empty run fails the whole text, so "", "2019-" and "-3" are refused. Four digits at most
    // also means from_chars cannot overflow the int.
    if (pos == begin || pos - begin > 4) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + begin, text.data() + pos, value);
    parts.push_back(value);
    if (pos == text.size()) return parts;
    const std::string_view rest = text.substr(pos);
    // The unit expected depends on how many numbers have been read, so "3月" fails: after one
    // number 年 may follow, but not 月.
    const std::string_view unit = parts.size() == 1   ? year_unit
                                  : parts.size() == 2 ? month_unit
                                                      : day_unit;
    if (rest.starts_with(unit)) {
      pos += unit.size();
      if (pos == text.size()) return parts;
      if (parts.size() == 3) return std::nullopt;
      continue;
    }
    if (parts.size() == 3 || (rest[0] != '-' && rest[0] != '/' && rest[0] != '.')) {
      return std::nullopt;
    }
    ++pos;
  }
}

int days_in_month(int year, int month) {
  // Tries 31, 30 and 29 and falls back to 28: for February 2019 all three are invalid, so the
  // answer is 28.
  for (int day = 31; day > 28; --day) {
    if (is_valid_date(year, month, day)) return day;
  }
  return 28;
}

}  // namespace

std::optional<DateTime> read_filter_date(std::string_view text, DateEdge edge) {
  const std::string folded = search_fold::fold(trim_ascii_space(text));
  // Trimmed a second time because folding turns an ideographic space into a blank, which the first
  // trim could not see.
  const auto parts = numbers(trim_ascii_space(folded));
  if (!parts || (*parts)[0] < 1) return std::nullopt;
  const int year = (*parts)[0];
  const bool start = edge == DateEdge::start;
  const int month = parts->size() > 1 ? (*parts)[1] : (start ? 1 : 12);
  if (month < 1 || month > 12) return std::nullopt;
  const int day = parts->size() > 2 ? (*parts)[2] : (start ? 1 : days_in_month(year, month));
  if (start) return DateTime::make(year, month, day);
  return DateTime::make(year, month, day, 23, 59, 59, 999999);
}

std::variant<MessageFilter, std::string> read_search(const SearchFields& fields) {
  MessageFilter filter;
  filter.text = fields.text;
  if (!trim_ascii_space(fields.from).empty()) {
    filter.from = read_filter_date(fields.from, DateEdge::start);
    if (!filter.from) return "起始日期无法识别：" + fields.from + "（例如 2019-03-04）";
  }
  if (!trim_ascii_space(fields.until).empty()) {
    filter.until = read_filter_date(fields.until, DateEdge::end);
    if (!filter.until) return "结束日期无法识别：" + fields.until + "（例如 2019-03-04）";
  }
  // An equal day on both sides passes, since the start is its 00:00 and the end its
  // 23:59:59.999999.
  if (filter.from && filter.until && *filter.from > *filter.until) {
    return std::string("起始日期晚于结束日期");
  }
  if (!fields.person_uin.empty()) filter.person_uin = fields.person_uin;
  return filter;
}

}  // namespace loomhaven
