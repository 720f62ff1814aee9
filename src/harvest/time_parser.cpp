#include "harvest/time_parser.h"

#include <string>

namespace loomhaven {

namespace {

// Relative counts ("5分钟前") longer than this are not times; it also keeps the
// arithmetic far from overflow.
constexpr std::size_t max_relative_digits = 6;

// How far a relative time may be from what it says, besides its own unit: the service's
// clock and ours disagree, and a page is read a while after the service printed it.
constexpr long long clock_slack_seconds = 5LL * 60;

struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  // The last unit the text named: a time read to the minute covers that whole minute.
  long long unit_seconds = 86400;
};

// A value read, and the span of true times the text allows around it.
std::optional<ParsedTime> exact_to(std::optional<DateTime> value, long long unit_seconds) {
  if (!value) return std::nullopt;
  return ParsedTime{*value, TimeTolerance{0, unit_seconds - 1}};
}

// A cursor over the text; every reader either consumes what it matched or leaves the
// position where it was.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }

  bool take(std::string_view word) {
    if (text_.substr(pos_).starts_with(word)) {
      pos_ += word.size();
      return true;
    }
    return false;
  }

  // A run of 1..max_digits ASCII digits; a longer run is no number at all.
  std::optional<int> number(std::size_t max_digits) {
    const std::size_t length = digit_run();
    if (length == 0 || length > max_digits) return std::nullopt;
    return read_digits(length);
  }

  // Up to max_digits digits, leaving any further digits for the next reader (a day
  // written straight before a clock time once blanks are gone: "2019-03-0412:34").
  std::optional<int> number_prefix(std::size_t max_digits) {
    const std::size_t length = digit_run();
    if (length == 0) return std::nullopt;
    return read_digits(length < max_digits ? length : max_digits);
  }

  // Separators that the feed may leave between a date and a clock time (the blanks are
  // gone already; a no-break space or an ideographic space may still be there).
  void skip_separators() {
    while (take("\xC2\xA0") || take("\xE3\x80\x80") || take("\t") || take(" ")) {
    }
  }

  std::size_t position() const { return pos_; }
  void rewind(std::size_t pos) { pos_ = pos; }

 private:
  std::size_t digit_run() const {
    std::size_t length = 0;
    while (pos_ + length < text_.size() && text_[pos_ + length] >= '0' &&
           text_[pos_ + length] <= '9') {
      ++length;
    }
    return length;
  }

  int read_digits(std::size_t length) {
    int value = 0;
    for (std::size_t i = 0; i < length; ++i) value = value * 10 + (text_[pos_ + i] - '0');
    pos_ += length;
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool take_colon(Cursor& in) { return in.take(":") || in.take("\xEF\xBC\x9A"); }

// "12:34", "12:34:56", "12点", "12点34分", "12时34分56秒". Range checks come later, in
// DateTime::make.
std::optional<ClockTime> read_clock_time(Cursor& in) {
  const std::size_t start = in.position();
  const auto hour = in.number(2);
  if (!hour) return std::nullopt;
  ClockTime time{*hour, 0, 0, 3600};
  if (take_colon(in)) {
    const auto minute = in.number(2);
    if (!minute) return std::nullopt;
    time.minute = *minute;
    time.unit_seconds = 60;
    if (take_colon(in)) {
      const auto second = in.number(2);
      if (!second) return std::nullopt;
      time.second = *second;
      time.unit_seconds = 1;
    }
    return time;
  }
  if (in.take("点") || in.take("时")) {
    if (const auto minute = in.number(2)) {
      if (!in.take("分")) return std::nullopt;
      time.minute = *minute;
      time.unit_seconds = 60;
      if (const auto second = in.number(2)) {
        if (!in.take("秒")) return std::nullopt;
        time.second = *second;
        time.unit_seconds = 1;
      }
    }
    return time;
  }
  in.rewind(start);
  return std::nullopt;
}

// What may follow a date: nothing (midnight, the whole day) or a clock time, and then the
// end.
std::optional<ParsedTime> finish_with_time(Cursor& in, int year, int month, int day) {
  in.skip_separators();
  ClockTime time;
  if (!in.at_end()) {
    const auto read = read_clock_time(in);
    if (!read) return std::nullopt;
    time = *read;
    in.skip_separators();
    if (!in.at_end()) return std::nullopt;
  }
  return exact_to(DateTime::make(year, month, day, time.hour, time.minute, time.second),
                  time.unit_seconds);
}

// "2019年3月4日12:34" (日 or 号).
std::optional<ParsedTime> read_chinese_date(Cursor in) {
  const auto year = in.number(4);
  if (!year || !in.take("年")) return std::nullopt;
  const auto month = in.number(2);
  if (!month || !in.take("月")) return std::nullopt;
  const auto day = in.number(2);
  if (!day || !(in.take("日") || in.take("号"))) return std::nullopt;
  return finish_with_time(in, *year, *month, *day);
}

// "2019-03-04 12:34:56" and "2019/3/4". With the blanks gone the day runs into the
// clock time ("2019-3-48:05"), so a two-digit day that leaves no valid date and time is
// tried again as one digit.
std::optional<ParsedTime> read_numeric_date(Cursor in) {
  const auto year = in.number(4);
  if (!year) return std::nullopt;
  const std::string_view separator = in.take("-") ? "-" : (in.take("/") ? "/" : "");
  if (separator.empty()) return std::nullopt;
  const auto month = in.number(2);
  if (!month || !in.take(separator)) return std::nullopt;
  for (std::size_t digits = 2; digits >= 1; --digits) {
    Cursor rest = in;
    const auto day = rest.number_prefix(digits);
    if (!day) return std::nullopt;
    rest.take("T");
    if (auto value = finish_with_time(rest, *year, *month, *day)) return value;
  }
  return std::nullopt;
}

// "今天 08:00", "昨天", "前天 23:59:59".
std::optional<ParsedTime> read_day_word(Cursor in, const DateTime& now) {
  int days_back = 0;
  if (in.take("今天")) {
    days_back = 0;
  } else if (in.take("昨天")) {
    days_back = 1;
  } else if (in.take("前天")) {
    days_back = 2;
  } else {
    return std::nullopt;
  }
  const DateTime day = now.with_date_from_days(now.days_since_epoch() - days_back);
  return finish_with_time(in, day.year, day.month, day.day);
}

// "刚刚", "30秒前", "5分钟前", "2小时前", "3天前".
std::optional<ParsedTime> read_relative(Cursor in, const DateTime& now) {
  if (in.take("刚刚")) {
    in.skip_separators();
    if (!in.at_end()) return std::nullopt;
    // "Just now" is under a minute ago.
    return ParsedTime{now, TimeTolerance{60 + clock_slack_seconds, clock_slack_seconds}};
  }
  const auto count = in.number(max_relative_digits);
  if (!count) return std::nullopt;
  long long unit = 0;
  if (in.take("秒钟") || in.take("秒")) {
    unit = 1;
  } else if (in.take("分钟") || in.take("分")) {
    unit = 60;
  } else if (in.take("个小时") || in.take("小时")) {
    unit = 3600;
  } else if (in.take("天")) {
    unit = 86400;
  } else {
    return std::nullopt;
  }
  if (!in.take("前")) return std::nullopt;
  in.skip_separators();
  if (!in.at_end()) return std::nullopt;
  const DateTime then = now.plus_seconds(-unit * *count);
  // Far enough back, the year leaves the representable range: not a time.
  const auto value = DateTime::make(then.year, then.month, then.day, then.hour, then.minute,
                                    then.second, then.microsecond);
  if (!value) return std::nullopt;
  // The service may round "N units ago" either way.
  const long long spread = unit + clock_slack_seconds;
  return ParsedTime{*value, TimeTolerance{spread, spread}};
}

// "12:34" alone: today at that time.
std::optional<ParsedTime> read_time_today(Cursor in, const DateTime& now) {
  // The caller has made sure the text is not empty, so this needs a clock time.
  return finish_with_time(in, now.year, now.month, now.day);
}

}  // namespace

TimeGrain grain_of(const ParsedTime& time) {
  return grain_of_span(time.value.plus_seconds(-time.tolerance.before_seconds),
                       time.value.plus_seconds(time.tolerance.after_seconds));
}

std::optional<ParsedTime> parse_chinese_time(std::string_view text, const DateTime& now) {
  Cursor in(text);
  in.skip_separators();
  if (in.at_end()) return std::nullopt;
  if (auto value = read_chinese_date(in)) return value;
  if (auto value = read_numeric_date(in)) return value;
  if (auto value = read_day_word(in, now)) return value;
  if (auto value = read_relative(in, now)) return value;
  return read_time_today(in, now);
}

std::optional<DateTime> parse_chinese_date_time(std::string_view text, const DateTime& now) {
  if (auto parsed = parse_chinese_time(text, now)) return parsed->value;
  return std::nullopt;
}

std::optional<ParsedTime> read_time_text(std::string_view time_str, const DateTime& now) {
  std::string text;
  text.reserve(time_str.size());
  for (const char c : time_str) {
    if (c != ' ') text.push_back(c);
  }
  if (auto parsed = parse_chinese_time(text, now)) return parsed;
  return parse_chinese_time(std::to_string(now.year) + "年" + text, now);
}

DateTime parse_time_strings(std::string_view time_str, const Clock& clock) {
  const DateTime now = clock.now_local();
  if (auto parsed = read_time_text(time_str, now)) return parsed->value;
  return now;
}

}  // namespace loomhaven
