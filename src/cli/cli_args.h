// The command line of loomhaven-cli: what the user asked for, or why it cannot be run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_format.h"

namespace loomhaven::cli {

struct Options {
  bool help = false;
  bool version = false;
  // Replaces the base folder; the account's own folder is still made inside it.
  std::optional<std::string> output;
  std::vector<ExportFormat> formats{ExportFormat::json, ExportFormat::excel, ExportFormat::markdown,
                                    ExportFormat::html};
};

struct ParseResult {
  std::optional<Options> options;  // absent: bad arguments
  std::string error;               // why, when absent
};

ParseResult parse_arguments(const std::vector<std::string>& args);

std::string usage_text();

// "loomhaven-cli 1.0.2": the program's name and the version it was built as.
std::string version_text();

}  // namespace loomhaven::cli
