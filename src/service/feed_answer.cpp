#include "service/feed_answer.h"

#include <charconv>

namespace loomhaven {

namespace {

// Reads the outer object's keys and plain values from the front of the text.
class HeadReader {
 public:
  struct Value {
    std::string_view text;
    bool quoted = false;
  };

  explicit HeadReader(std::string_view text) : text_(text) {}

  void skip_space() {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t' ||
                              text_.front() == '\n' || text_.front() == '\r')) {
      text_.remove_prefix(1);
    }
  }
  bool take(char c) {
    skip_space();
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  // A key, quoted ("code") or bare (code).
  std::optional<std::string_view> key() {
    skip_space();
    if (take('"')) return quoted();
    std::size_t n = 0;
    while (n < text_.size() && is_word(text_[n])) ++n;
    if (n == 0) return std::nullopt;
    const std::string_view word = text_.substr(0, n);
    text_.remove_prefix(n);
    return word;
  }
  // A number or a bare word, or a quoted text (quoted set); nothing at a nested value or
  // anything else, and nothing for a value the text cuts short.
  std::optional<Value> plain_value() {
    skip_space();
    if (text_.empty() || text_.front() == '{' || text_.front() == '[') return std::nullopt;
    std::optional<Value> value;
    if (take('"')) {
      if (const auto inside = quoted()) value = Value{*inside, true};
    } else {
      std::size_t n = 0;
      while (n < text_.size() &&
             (is_word(text_[n]) || text_[n] == '-' || text_[n] == '+' || text_[n] == '.')) {
        ++n;
      }
      if (n > 0) value = Value{text_.substr(0, n), false};
      text_.remove_prefix(n);
    }
    skip_space();
    if (text_.empty() || (text_.front() != ',' && text_.front() != '}')) return std::nullopt;
    return value;
  }

 private:
  static bool is_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  // After the opening quote: up to the closing one, escapes passed over.
  std::optional<std::string_view> quoted() {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '\\') {
        ++i;
      } else if (text_[i] == '"') {
        const std::string_view inside = text_.substr(0, i);
        text_.remove_prefix(i + 1);
        return inside;
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
};

std::optional<long long> whole_number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<long long> feed_answer_code(std::string_view text) {
  // The answer is "_Callback({...});": the object begins at the first brace of its head.
  constexpr std::size_t head = 64;
  const std::size_t brace = text.substr(0, head).find('{');
  if (brace == std::string_view::npos) return std::nullopt;
  HeadReader reader(text.substr(brace + 1));
  for (bool first = true;; first = false) {
    if (!first && !reader.take(',')) return std::nullopt;
    const auto key = reader.key();
    if (!key || !reader.take(':')) return std::nullopt;
    const auto value = reader.plain_value();
    if (!value) return std::nullopt;
    if (*key == "code") return value->quoted ? std::nullopt : whole_number(value->text);
  }
}

bool is_logged_out_answer(std::string_view text) {
  return feed_answer_code(text) == logged_out_code;
}

}  // namespace loomhaven
