// Opens arbitrary bytes as an account's archive.sqlite the way `loomhaven-cli status` and
// the window's start page read one: whatever the file holds, it is read or refused with
// the user's words, never a crash, and the file is left as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "archive/archive.h"
#include "archive/archive_listing.h"
#include "archive/archive_statistics.h"
#include "cli/offline_run.h"

namespace {

using namespace loomhaven;

std::filesystem::path account_folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("loomhaven-fuzz-archive-" + std::to_string(::getpid())) / "123456789";
  return folder;
}

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = account_folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = Archive::file_in(folder);
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

  // The start page's card.
  const ArchiveListing listing = read_listing(file, endpoints);
  if (!listing.statistics && listing.error.empty()) std::abort();
  // The status's block.
  try {
    (void)cli::status_text(read_statistics(file, endpoints));
  } catch (const ArchiveError&) {
    // Refused with the user's words: what a file from elsewhere may get.
  }
  if (bytes_of(file) != input) std::abort();
  return 0;
}
