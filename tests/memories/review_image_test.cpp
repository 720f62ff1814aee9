/*
 * Checks how the picture's file name is built and how the picture is saved under it. The saving
 * tests each work in a TempDir of their own and hand over a folder that save_review_image() has to
 * make itself. They then read the returned path, the modes and the bytes back from disk.
 */
#include "memories/review_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "files/atomic_file.h"
#include "support/temp_files.h"

namespace loomhaven::memories {
namespace {

using loomhaven::testing::TempDir;

// The mask drops the file type bits, so a result compares directly with 0600 or 0700.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(ReviewImage, IsNamedForTheAccountAndTheYear) {
  EXPECT_EQ(review_image_name("123456", 2019), "123456_年度回顾_2019.png");
  for (const char* odd : {"", "../x", "12/34", "abc"}) {
    EXPECT_EQ(review_image_name(odd, 2019), "年度回顾_2019.png") << odd;
  }
}

TEST(ReviewImage, IsWrittenPrivateIntoTheAccountFolder) {
  TempDir dir;
  const auto folder = dir.path() / "123456";
  const auto file = save_review_image(folder, "123456", 2023, "\x89PNG bytes");
  EXPECT_EQ(file, folder / "123456_年度回顾_2023.png");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(folder), 0700u);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\x89PNG bytes");
  // Saved again, the picture is replaced whole.
  save_review_image(folder, "123456", 2023, "again");
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "again");
}

TEST(ReviewImage, AFolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so a plain file already stands where
  // the folder should go.
  std::ofstream(dir.path() / "file") << "not a folder";
  EXPECT_THROW(save_review_image(dir.path() / "file", "1", 2023, "png"), std::exception);
}

}  // namespace
}  // namespace loomhaven::memories
