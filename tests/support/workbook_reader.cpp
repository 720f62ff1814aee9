#include "support/workbook_reader.h"

#include <cstdio>
#include <memory>

namespace loomhaven::testing {

std::string workbook_as_read(const std::filesystem::path& workbook) {
  // The system's Python comes first: it is the one the install script gives openpyxl to.
  const std::string python =
      std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command =
      python + " '" + LOOMHAVEN_XLSX_READER + "' '" + workbook.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

}  // namespace loomhaven::testing
