// The command line of loomhaven-cli: what the user asked for, or why it cannot be run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loomhaven::cli {

enum class Format { json, xlsx, md, html };

struct Options {
  bool help = false;
  bool version = false;
  // Replaces the base folder; the account's own folder is still made inside it.
  std::optional<std::string> output;
  std::vector<Format> formats{Format::json, Format::xlsx, Format::md, Format::html};
};

struct ParseResult {
  std::optional<Options> options;  // absent: bad arguments
  std::string error;               // why, when absent
};

ParseResult parse_arguments(const std::vector<std::string>& args);

std::string usage_text();

// "loomhaven-cli 1.0.2": the program's name and the version it was built as.
std::string version_text();

std::string_view extension_of(Format format);

}  // namespace loomhaven::cli
