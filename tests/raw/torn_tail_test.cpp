// Damage: a record torn by a crash is cut off by the next writer and never read as an
// answer; the walk ends at the first damage, while a record after it is still read by its
// place; a reader or the cut is never led by a link or a bad note to another file, never
// inflates a record past the cap, and a hostile file costs one pass over it.
#include "raw/torn_tail.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "files/atomic_file.h"
#include "raw/kept_answers.h"
#include "raw/warc_answer_log.h"
#include "raw/warc_record.h"
#include "raw_fixtures.h"
#include "support/temp_files.h"

namespace loomhaven {
namespace {

using testing::answer_with;
using testing::seen;

// A run's file with three answers, the middle one larger than a read piece of 64 KiB.
class KeptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    bodies_ = {"first page", testing::noise(200'000, 11), "third page"};
    const auto log = WarcAnswerLog::open(account_.path(), testing::run_start);
    for (const std::string& body : bodies_) {
      const HttpResponse response = answer_with(body);
      kept_.push_back(log->keep(seen(response)));
    }
    file_ = log->file_path();
    original_ = testing::file_bytes(file_);
  }

  std::vector<std::string> types() const {
    std::vector<std::string> found;
    for (const KeptRecord& record : kept_records(file_)) found.push_back(record.type);
    return found;
  }

  std::uint64_t cut() const { return cut_torn_tail(account_.path(), file_.filename().string()); }

  bool reads_back(std::size_t answer) const {
    const auto stored = read_kept_answer(account_.path(), kept_[answer]);
    return stored && stored->body == bodies_[answer];
  }

  testing::TempDir account_;
  std::vector<std::string> bodies_;
  std::vector<KeptAnswer> kept_;
  std::filesystem::path file_;
  std::string original_;
};

TEST_F(KeptRun, AnUndamagedFileIsLeftByteForByte) {
  EXPECT_EQ(cut(), 0u);
  EXPECT_TRUE(testing::file_bytes(file_) == original_);
  EXPECT_EQ(types(), (std::vector<std::string>{"warcinfo", "response", "response", "response"}));
}

TEST_F(KeptRun, ATornTailIsCutBackToTheLastCompleteRecord) {
  const auto last_start = static_cast<std::size_t>(kept_[2].offset);
  const auto middle_start = static_cast<std::size_t>(kept_[1].offset);
  struct Case {
    std::string name;
    std::string damaged;
    std::size_t kept_bytes;
  };
  const std::vector<Case> cases = {
      {"last member cut in its middle",
       original_.substr(0, last_start + static_cast<std::size_t>(kept_[2].length) / 2), last_start},
      {"last member one byte short", original_.substr(0, original_.size() - 1), last_start},
      {"last member's header only", original_.substr(0, last_start + 10), last_start},
      {"the large member cut, nothing after", original_.substr(0, middle_start + 70'000),
       middle_start},
      {"garbage appended", original_ + "garbage\n" + testing::noise(5000, 2), original_.size()},
      {"a gzip member that is no record", original_ + raw::gzip_member("just text"),
       original_.size()},
      {"a record whose length runs past its end",
       original_ + raw::gzip_member("WARC/1.1\r\nWARC-Type: response\r\nContent-Length: 99\r\n"
                                    "\r\nshort\r\n\r\n"),
       original_.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::write_bytes(file_, c.damaged);
    EXPECT_EQ(cut(), c.damaged.size() - c.kept_bytes);
    EXPECT_TRUE(testing::file_bytes(file_) == original_.substr(0, c.kept_bytes));
    EXPECT_TRUE(reads_back(0));
    // Cutting again finds nothing more to cut.
    EXPECT_EQ(cut(), 0u);
  }
}

TEST_F(KeptRun, ATornRecordIsNeverReadAsAnAnswer) {
  testing::write_bytes(file_, original_.substr(0, original_.size() - 20));
  EXPECT_FALSE(read_kept_answer(account_.path(), kept_[2]).has_value());
  EXPECT_TRUE(reads_back(1));
  EXPECT_EQ(types(), (std::vector<std::string>{"warcinfo", "response", "response"}));
}

TEST_F(KeptRun, DamageInsideTheFileEndsTheWalkButNotReadingByPlace) {
  std::string damaged = original_;
  // A byte in the middle of the large record's compressed data: its CRC no longer holds.
  damaged[static_cast<std::size_t>(kept_[1].offset + kept_[1].length / 2)] ^= 0x55;
  testing::write_bytes(file_, damaged);

  EXPECT_FALSE(read_kept_answer(account_.path(), kept_[1]).has_value());
  EXPECT_TRUE(reads_back(0));
  EXPECT_TRUE(reads_back(2)) << "a record after the damage is still read by its place";
  EXPECT_EQ(types(), (std::vector<std::string>{"warcinfo", "response"}));
  EXPECT_EQ(cut(), damaged.size() - static_cast<std::size_t>(kept_[1].offset));
  EXPECT_TRUE(testing::file_bytes(file_) == original_.substr(0, kept_[1].offset));
}

TEST_F(KeptRun, ABadNoteReadsNothing) {
  const KeptAnswer good = kept_[0];
  const auto with = [&good](auto change) {
    KeptAnswer where = good;
    change(where);
    return where;
  };
  const std::vector<std::pair<std::string, KeptAnswer>> cases = {
      {"one byte longer", with([](KeptAnswer& w) { ++w.length; })},
      {"one byte shorter", with([](KeptAnswer& w) { --w.length; })},
      {"one byte later", with([](KeptAnswer& w) { ++w.offset; })},
      {"past the end", with([this](KeptAnswer& w) { w.offset = std::int64_t(original_.size()); })},
      {"negative offset", with([](KeptAnswer& w) { w.offset = -1; })},
      // The warcinfo record lies from the start to the first answer.
      {"the warcinfo record", with([](KeptAnswer& w) {
         w.length = w.offset;
         w.offset = 0;
       })},
      {"a path, not a name", with([](KeptAnswer& w) { w.file = "../raw/" + w.file; })},
      {"not a WARC file's name", with([](KeptAnswer& w) { w.file = "archive.sqlite"; })},
      {"a missing file", with([](KeptAnswer& w) { w.file = "20000101T000000Z.warc.gz"; })},
  };
  ASSERT_TRUE(reads_back(0));
  for (const auto& [name, where] : cases) {
    EXPECT_FALSE(read_kept_answer(account_.path(), where).has_value()) << name;
  }
}

TEST_F(KeptRun, NoLinkIsFollowedToAFile) {
  // The file's name a link to a copy elsewhere.
  testing::TempDir elsewhere;
  testing::write_bytes(elsewhere.path() / "copy.warc.gz", original_);
  std::filesystem::remove(file_);
  std::filesystem::create_symlink(elsewhere.path() / "copy.warc.gz", file_);
  EXPECT_FALSE(read_kept_answer(account_.path(), kept_[0]).has_value());
  EXPECT_THROW(kept_records(file_), FileError);
  testing::write_bytes(elsewhere.path() / "copy.warc.gz", original_ + "torn");
  EXPECT_THROW(cut(), FileError);
  EXPECT_EQ(std::filesystem::file_size(elsewhere.path() / "copy.warc.gz"), original_.size() + 4);

  // The file's name a second name of a file elsewhere: a cut would reach that one too.
  std::filesystem::remove(file_);
  std::filesystem::create_hard_link(elsewhere.path() / "copy.warc.gz", file_);
  EXPECT_THROW(cut(), FileError);
  EXPECT_EQ(std::filesystem::file_size(elsewhere.path() / "copy.warc.gz"), original_.size() + 4);

  // The raw folder a link to a folder holding the file: neither read nor cut there.
  testing::TempDir planted;
  std::filesystem::create_directory_symlink(account_.path() / "raw", planted.path() / "raw");
  std::filesystem::remove(file_);
  testing::write_bytes(file_, original_ + "torn");
  EXPECT_FALSE(read_kept_answer(planted.path(), kept_[0]).has_value());
  EXPECT_THROW(cut_torn_tail(planted.path(), file_.filename().string()), FileError);
  EXPECT_EQ(std::filesystem::file_size(file_), original_.size() + 4);
  // A name read from the archive that is no WARC file's name opens nothing.
  EXPECT_THROW(cut_torn_tail(account_.path(), "../raw/" + file_.filename().string()), FileError);
  EXPECT_EQ(std::filesystem::file_size(file_), original_.size() + 4);
}

// A record over the cap, as one member of a few dozen KiB: refused without taking its
// size in memory, and cut like any other damage at the end.
TEST_F(KeptRun, ARecordLargerThanTheCapIsRefused) {
  const std::string huge =
      raw::warc_record({{"WARC-Type", "response"}}, std::string(raw::max_record_bytes, 'z'));
  z_stream stream{};
  ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string member(deflateBound(&stream, static_cast<uLong>(huge.size())), '\0');
  stream.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(huge.data()));
  stream.avail_in = static_cast<uInt>(huge.size());
  stream.next_out = reinterpret_cast<unsigned char*>(member.data());
  stream.avail_out = static_cast<uInt>(member.size());
  ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  member.resize(stream.total_out);
  deflateEnd(&stream);

  testing::write_bytes(file_, original_ + member);
  KeptAnswer where = kept_[0];
  where.offset = static_cast<std::int64_t>(original_.size());
  where.length = static_cast<std::int64_t>(member.size());
  EXPECT_FALSE(read_kept_answer(account_.path(), where).has_value());
  EXPECT_EQ(kept_records(file_).size(), 4u);
  EXPECT_EQ(cut(), member.size());
}

// The two shapes that cost minutes before the walk ended at the first damage: gzip
// headers whose file name never ends, and small members that each inflate to the cap.
// Each is one cut back to the last good record (the benchmark bench_torn_tail times them).
TEST_F(KeptRun, HostileTailsAreCutInOnePass) {
  struct Case {
    std::string name;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"unterminated gzip names", testing::hostile_seed("hostile_unterminated_names")},
      {"members that inflate to the cap", testing::hostile_seed("hostile_inflating_members")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.tail.size(), 500'000u);
    testing::write_bytes(file_, original_ + c.tail);
    EXPECT_EQ(types().size(), 4u);
    EXPECT_EQ(cut(), c.tail.size());
    EXPECT_TRUE(testing::file_bytes(file_) == original_);
  }
}

// An answer that compresses past the walk's bound (one byte said two million times) is kept
// so that a walk still reads it whole: a cut never takes a record of ours for damage.
TEST_F(KeptRun, AnAnswerThatCompressesFarBeyondTheBoundIsStillWalked) {
  const std::string body(2 << 20, 'a');
  const KeptAnswer kept = [&] {
    const auto log = WarcAnswerLog::open(account_.path(), testing::run_start + 1);
    file_ = log->file_path();
    return log->keep(seen(answer_with(body)));
  }();
  EXPECT_EQ(types(), (std::vector<std::string>{"warcinfo", "response"}));
  EXPECT_EQ(cut(), 0u);
  const auto stored = read_kept_answer(account_.path(), kept);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->body == body);
}

}  // namespace
}  // namespace loomhaven
