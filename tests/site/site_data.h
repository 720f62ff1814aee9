// The site's data files (data/search.js, data/memories.js) read back by a JSON reader: each
// is one assignment of a JSON value to a global of the window.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace loomhaven::site::testing {

inline nlohmann::json read_site_data(const std::string& script, std::string_view global) {
  const std::string prefix = "window." + std::string{global} + " = ";
  EXPECT_EQ(script.rfind(prefix, 0), 0U);
  EXPECT_EQ(script.substr(script.size() - 2), ";\n");
  return nlohmann::json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 2));
}

}  // namespace loomhaven::site::testing
