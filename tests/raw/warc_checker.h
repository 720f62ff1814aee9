// The outside WARC reader the tests read the kept answers with: warcio under Node, and the
// script around it (warcio/check_warc.mjs) that checks every record's payload digest and
// body against a list of what was sent. Needs LOOMHAVEN_NODE and LOOMHAVEN_WARC_CHECKER.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace loomhaven::testing {

inline std::string read_errors(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The script's exit status (0: every record as expected) and what it reported.
struct CheckRun {
  int status = -1;
  std::string errors;
};

inline CheckRun check_warc(const std::filesystem::path& warc, const std::filesystem::path& expected,
                    const std::filesystem::path& errors) {
  const std::string command = std::string("'") + LOOMHAVEN_NODE + "' '" + LOOMHAVEN_WARC_CHECKER +
                              "' '" + warc.string() + "' '" + expected.string() +
                              "' >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_errors(errors)};
}

}  // namespace loomhaven::testing
