// Another process for the archive tests: what a second program (or a killed harvest) does
// to an archive, run from the tests by its path.
//   archive_child open FILE     exits 0 when the archive opened, 10 when it was refused as
//                               in use by another process with a message that says so, 11
//                               for any other refusal.
#include <iostream>
#include <string>
#include <string_view>

#include "archive/archive.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "open") {
    try {
      loomhaven::Archive archive(argv[2]);
      return 0;
    } catch (const loomhaven::ArchiveError& e) {
      std::cerr << e.what() << "\n";
      const bool says_so = std::string_view(e.what()).find("另一个程序") != std::string_view::npos;
      return e.fault() == loomhaven::ArchiveFault::in_use && says_so ? 10 : 11;
    }
  }
  std::cerr << "usage: archive_child open FILE\n";
  return 2;
}
