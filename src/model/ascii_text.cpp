/*
 * Trims and compares text with its own blank set and letter folding rather than the C library's
 * locale-dependent ones.
 */
#include "model/ascii_text.h"

#include <algorithm>

namespace loomhaven {

namespace {

constexpr std::string_view ascii_space = " \t\r\n";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view trim_ascii_space(std::string_view text) {
  const auto first = text.find_first_not_of(ascii_space);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(ascii_space);
  return text.substr(first, last - first + 1);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal takes its length from `a` alone and would read
  // past a shorter `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

}  // namespace loomhaven
