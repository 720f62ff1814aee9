// Reads arbitrary bytes as a run's file of kept answers the way reparse and the next
// harvest do: every record found is read back by where it lies, and cutting a torn tail
// keeps every record found, cuts nothing a second time, and never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "raw/kept_answers.h"
#include "raw/torn_tail.h"

namespace {

using namespace loomhaven;

std::filesystem::path account_folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("loomhaven-fuzz-answers-" + std::to_string(::getpid())) / "123456789";
  return folder;
}

const std::string file_name = "20261217T180000Z.warc.gz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = account_folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "raw");
  const std::filesystem::path file = folder / "raw" / file_name;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const std::vector<KeptRecord> records = kept_records(file);
  for (const KeptRecord& record : records) {
    const auto answer =
        read_kept_answer(folder, KeptAnswer{file_name, record.offset, record.length, {}});
    // What the walk found as a response is what a reader by place finds there.
    if (record.answer.has_value() != answer.has_value()) std::abort();
    if (answer && answer->body != record.answer->body) std::abort();
  }

  const std::uint64_t cut = cut_torn_tail(folder, file_name);
  if (cut > size) std::abort();
  if (kept_records(file).size() != records.size()) std::abort();
  if (cut_torn_tail(folder, file_name) != 0) std::abort();
  return 0;
}
