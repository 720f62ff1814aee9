// One uninterrupted harvest through the archive gives exactly what the same harvest kept in
// memory gives: the same lists, people and ranking, and every exported file alike, on an
// account full of the traps that tell a wrong order apart (texts said again by the same
// person and by others, posts sent twice, times printed to the day only or not readable).
#include <gtest/gtest.h>

#include "harvest_fixture.h"
#include "list_comparison.h"
#include "support/workbook_reader.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::FakeAccount;
using testing::file_bytes;
using testing::TempDir;

fakeqzone::Options account_with_traps() {
  fakeqzone::Options options;
  options.items = 250;  // pages at 0, 100 and 200
  options.seed = 20;
  options.repeats = true;
  return options;
}

// Every exported file below an account's folder by its path there: texts as bytes, a
// workbook as its reader sees it (its zip entries carry the time they were written).
std::map<std::string, std::string> exported_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), folder).string();
    const std::string ext = entry.path().extension().string();
    if (ext == ".xlsx") {
      files[name] = testing::workbook_as_read(entry.path());
    } else if (ext == ".json" || ext == ".md" || ext == ".html" || ext == ".jpg") {
      files[name] = file_bytes(entry.path());
    }
  }
  return files;
}

std::map<std::string, std::string> export_everything(FakeAccount& account) {
  testing::RecordingStatus quiet;
  const ExportServices services{&account.http, account.endpoints, quiet, nullptr};
  const std::vector<ExportFormat> every_format = {ExportFormat::json, ExportFormat::excel,
                                                  ExportFormat::markdown, ExportFormat::html};
  export_every_list(account.state->snapshot(), every_format, services, {});
  return exported_files(account.state->output_folder());
}

TEST(ArchiveAsMemory, AWholeHarvestThroughTheArchiveWritesWhatTheHarvestInMemoryWrites) {
  TempDir dir;
  FakeAccount account(account_with_traps());

  ASSERT_EQ(account.harvest_in_memory(dir.path() / "memory").outcome, HarvestOutcome::complete);
  const StateSnapshot memory = account.state->snapshot();
  const auto memory_files = export_everything(account);

  ASSERT_EQ(account.harvest(dir.path() / "archive").outcome, HarvestOutcome::complete);
  const StateSnapshot archived = account.state->snapshot();
  const auto archived_files = export_everything(account);

  // The account holds what the comparison is for.
  ASSERT_GT(memory.leaves.size(), 10u);
  ASSERT_GT(memory.forward.size(), 10u);
  ASSERT_GT(memory.other.size(), 10u);
  testing::expect_same_lists(memory, archived);

  std::vector<std::string> names, archived_names;
  for (const auto& [name, bytes] : memory_files) names.push_back(name);
  for (const auto& [name, bytes] : archived_files) archived_names.push_back(name);
  ASSERT_EQ(archived_names, names);
  std::size_t pictures = 0;
  for (const auto& [name, bytes] : memory_files) {
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(archived_files.at(name) == bytes) << name << " differs";
    pictures += name.ends_with(".jpg") ? 1 : 0;
  }
  EXPECT_GT(pictures, 10u);
}

}  // namespace
}  // namespace loomhaven
