// Keeping answers: each comes back from its KeptAnswer exactly as it was handed over,
// nothing that stands for the login reaches the file, the files are the user's alone, and
// a failed write leaves no torn record behind.
#include "raw/warc_answer_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "files/private_files.h"
#include "raw/kept_answers.h"
#include "raw/warc_values.h"
#include "raw_fixtures.h"
#include "support/temp_files.h"

namespace loomhaven {
namespace {

using testing::answer_with;
using testing::OpenUmask;
using testing::seen;

TEST(WarcAnswerLog, EveryAnswerReadsBackByWhereItWasKept) {
  struct Case {
    std::string name;
    HttpResponse response;
  };
  // The binary case passes its length, 9, because a plain literal would end at the NUL. The noise
  // case hardly compresses, so its record stays large in the file too.
  const std::vector<Case> cases = {
      {"ordinary page", answer_with("<html>第一页 &amp; more</html>", "text/html; charset=utf-8")},
      {"empty body, no type", answer_with("", "", 204)},
      {"NUL and invalid UTF-8",
       answer_with(std::string("a\0b\xff\xfe\xc3(\r\n", 9), "application/octet-stream", 404)},
      // A record's own delimiters inside the body must not end the record or the block.
      {"body that looks like a record",
       answer_with("\r\n\r\nWARC/1.1\r\nContent-Length: 0\r\n\r\n\r\n\r\nHTTP/1.1 500 x\r\n\r\n",
                   "text/plain", 500)},
      {"2 MB of every byte value", answer_with(testing::noise(2'000'000, 7), "image/jpeg")},
  };
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);

  std::vector<KeptAnswer> kept;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // seen() stores only a pointer to the response, so the response must outlive the keep() call;
    // here `cases` owns it. The page number and the extra seconds give each answer its own address
    // and date, so a mix-up of two records shows.
    kept.push_back(
        log->keep(seen(cases[i].response, "https://feed.example/list?page=" + std::to_string(i),
                       testing::run_start + static_cast<double>(i) + 0.75)));
  }

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(kept[i].file, log->file_name());
    // seen() sets this local time to 02:00:05 whatever the fetch time is, so it has to be carried
    // through and not worked out from fetched_unix.
    EXPECT_EQ(kept[i].fetched_local, *DateTime::make(2026, 12, 18, 2, 0, 5));
    const auto stored = read_kept_answer(account.path(), kept[i]);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->status, cases[i].response.status);
    EXPECT_EQ(stored->content_type, cases[i].response.content_type);
    EXPECT_TRUE(stored->body == cases[i].response.body) << "body differs";
    EXPECT_EQ(stored->payload_digest, raw::sha1_digest(cases[i].response.body));
    EXPECT_EQ(stored->target_uri, "https://feed.example/list?page=" + std::to_string(i));
    // The fraction is cut off, not rounded: answer 1 is fetched at 18:00:01.75 and dated 18:00:01.
    // The single digit put after the 0 holds for up to ten cases.
    EXPECT_EQ(stored->warc_date, "2026-12-17T18:00:0" + std::to_string(i) + "Z");
  }

  // The records lie one after another from the end of the warcinfo record to the file's
  // end, and a walk through the file finds them where keep() said.
  const auto records = kept_records(log->file_path());
  // The extra record is the warcinfo that open() writes first. This has to be an ASSERT, as the
  // loop below indexes by this count.
  ASSERT_EQ(records.size(), cases.size() + 1);
  EXPECT_EQ(records[0].type, "warcinfo");
  EXPECT_EQ(records[0].offset, 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(records[i + 1].type, "response");
    EXPECT_EQ(records[i + 1].offset, kept[i].offset);
    EXPECT_EQ(records[i + 1].length, kept[i].length);
    // records[i] is the record before answer i, because the warcinfo shifts the list by one. For
    // answer 0 this says that it starts where the warcinfo ends.
    EXPECT_EQ(kept[i].offset, records[i].offset + records[i].length);
  }
  EXPECT_EQ(kept.back().offset + kept.back().length,
            static_cast<std::int64_t>(std::filesystem::file_size(log->file_path())));
}

TEST(WarcAnswerLog, NoCookieNoTokenAndNoTransferHeaderReachTheFile) {
  testing::TempDir account;
  HttpRequest request;
  request.url = "https://feed.example/cgi-bin/feeds";
  // The address may keep uin and begin but must lose g_tk. The cookie's uin is spelled o0012345,
  // so searching for it can't hit the uin=12345 that stays in the address.
  request.query = {{"uin", "12345"}, {"g_tk", "TOKENVALUE77"}, {"begin", "0"}};
  request.cookies = {{"p_skey", "REQUESTCOOKIE99"}};
  HttpResponse response = answer_with("{\"ok\":1}", "application/json");
  response.cookies = {{"p_skey", "SETCOOKIEVALUE42"}, {"uin", "o0012345"}};

  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  const KeptAnswer kept = log->keep(seen(response, stored_address(request)));

  // The search needs inflated text, as none of these words could be expected to show in the
  // compressed bytes. Inflating stops at the first bad member, so finding the body first proves
  // that the answer's record was reached; otherwise the searches below would pass on nothing.
  const std::string everything = testing::inflated_file(log->file_path());
  ASSERT_NE(everything.find("{\"ok\":1}"), std::string::npos) << "the file was not read";
  for (const std::string secret :
       {"TOKENVALUE77", "g_tk", "REQUESTCOOKIE99", "SETCOOKIEVALUE42", "o0012345", "Set-Cookie",
        "Cookie:", "Transfer-Encoding", "Content-Encoding"}) {
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(read_kept_answer(account.path(), kept)->target_uri,
            "https://feed.example/cgi-bin/feeds?uin=12345&begin=0");
}

TEST(WarcAnswerLog, FolderAndFileAreTheUsersAloneAndNoLinkIsFollowed) {
  const OpenUmask umask;
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  // This mode_of() uses lstat and keeps the bits above 0777, so a link in the folder's place or an
  // extra special bit fails the comparison. It gives 0 for a missing path.
  EXPECT_EQ(testing::mode_of(account.path() / "raw"), 0700u);
  EXPECT_EQ(testing::mode_of(log->file_path()), 0600u);
  // The name is the run's start in UTC, to the second.
  EXPECT_EQ(log->file_path(), account.path() / "raw" / "20261217T180000Z.warc.gz");

  // A link planted as the raw folder sends nothing elsewhere.
  testing::TempDir elsewhere;
  testing::TempDir planted;
  std::filesystem::create_directory_symlink(elsewhere.path(), planted.path() / "raw");
  EXPECT_THROW(WarcAnswerLog::open(planted.path(), testing::run_start), LinkedFolderError);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST(WarcAnswerLog, RunsOfOneSecondGetFilesOfTheirOwn) {
  testing::TempDir account;
  const std::filesystem::path raw = account.path() / "raw";
  std::filesystem::create_directory(raw);
  // A link in place of the first name is passed over, never written through.
  testing::TempDir elsewhere;
  // The link's target doesn't exist. A check that follows links would take the name for free, and
  // creating the file through it would make the target, which is looked for below.
  std::filesystem::create_symlink(elsewhere.path() / "target", raw / "20261217T180000Z.warc.gz");

  // Half a second later is still 18:00:00, so all three want the same name. The link holds the
  // plain one, and the two runs move on to -2 and -3.
  const auto second = WarcAnswerLog::open(account.path(), testing::run_start + 0.5);
  const auto third = WarcAnswerLog::open(account.path(), testing::run_start);
  EXPECT_EQ(second->file_name(), "20261217T180000Z-2.warc.gz");
  EXPECT_EQ(third->file_name(), "20261217T180000Z-3.warc.gz");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "target"));

  const HttpResponse response = answer_with("mine");
  const KeptAnswer kept = third->keep(seen(response));
  EXPECT_EQ(kept.file, "20261217T180000Z-3.warc.gz");
  EXPECT_EQ(read_kept_answer(account.path(), kept)->body, "mine");
  // The one record is the warcinfo from open().
  EXPECT_EQ(kept_records(second->file_path()).size(), 1u) << "the other run's file was written";
}

TEST(WarcAnswerLog, AFailedWriteLeavesTheFileAsItWasAndTheNextAnswerFollowsIt) {
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  const HttpResponse first = answer_with("first");
  const KeptAnswer kept_first = log->keep(seen(first));
  const auto size_before = std::filesystem::file_size(log->file_path());

  // Noise hardly compresses, so the record needs far more than the 1000 bytes of room left below.
  // A repetitive body of this length could fit and the write would succeed.
  const HttpResponse large = answer_with(testing::noise(100'000, 3));
  {
    // The limit lasts only for this block, so the later keep() has room again.
    const testing::FileSizeLimit full_disk(size_before + 1000);
    // A try block instead of EXPECT_THROW, because the message is checked as well: it must open
    // with the fixed words and name the file.
    try {
      log->keep(seen(large));
      FAIL() << "a write past the limit was taken";
    } catch (const AnswerNotKept& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("原始内容无法保存：")) << e.what();
      EXPECT_NE(std::string(e.what()).find(log->file_name()), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(std::filesystem::file_size(log->file_path()), size_before);

  const HttpResponse after = answer_with("after the disk had room again");
  const KeptAnswer kept_after = log->keep(seen(after));
  // The same log goes on after the failure, and its next record starts right where the first
  // answer ended. Bytes left between them would end a walk there, and the count below would fall
  // short of warcinfo, first and after.
  EXPECT_EQ(kept_after.offset, kept_first.offset + kept_first.length);
  EXPECT_EQ(read_kept_answer(account.path(), kept_after)->body, after.body);
  EXPECT_EQ(kept_records(log->file_path()).size(), 3u);
}

TEST(WarcAnswerLog, ARunWhoseFileCannotBeStartedLeavesNoFileBehind) {
  testing::TempDir account;
  {
    // 100 bytes are too few for the warcinfo record, so open() itself fails.
    const testing::FileSizeLimit full_disk(100);
    EXPECT_THROW(WarcAnswerLog::open(account.path(), testing::run_start), AnswerNotKept);
  }
  // Only the file is taken back; the raw folder stays, empty.
  EXPECT_TRUE(std::filesystem::is_empty(account.path() / "raw"));
  // The name is free again for the next try.
  EXPECT_EQ(WarcAnswerLog::open(account.path(), testing::run_start)->file_name(),
            "20261217T180000Z.warc.gz");
}

TEST(WarcAnswerLog, AnAnswerNoRecordCanHoldIsRefusedAndNothingWritten) {
  struct Case {
    std::string name;
    HttpResponse response;
  };
  // A status needs exactly three digits. In the last case the body alone fills the cap, so the
  // record's headers push it over. Its single repeated letter would compress to very little, so
  // the refusal has to go by the size before compression.
  const std::vector<Case> cases = {
      {"no status", answer_with("x", "text/html", 0)},
      {"four-digit status", answer_with("x", "text/html", 1000)},
      {"larger than a reader takes", answer_with(std::string(raw::max_record_bytes, 'a'))},
  };
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  // The size with only the warcinfo written; it holds for every case, since none may add a byte.
  const auto size = std::filesystem::file_size(log->file_path());
  for (const Case& c : cases) {
    EXPECT_THROW(log->keep(seen(c.response)), AnswerNotKept) << c.name;
    EXPECT_EQ(std::filesystem::file_size(log->file_path()), size) << c.name;
  }
}

TEST(WarcAnswerLog, AnswersKeptFromSeveralThreadsEachGetAWholeRecord) {
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  constexpr int threads = 4;
  constexpr int per_thread = 12;
  // Sized before the threads start and never resized after, so each thread can fill its own inner
  // list without a lock.
  std::vector<std::vector<std::pair<std::string, KeptAnswer>>> kept(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // `t` is copied because the loop goes on changing it; the rest is shared by reference and
    // outlives the joins. An exception leaving this lambda, such as AnswerNotKept, would end the
    // whole test program.
    workers.emplace_back([&, t] {
      for (int i = 0; i < per_thread; ++i) {
        // Thread 1's answer 3 gets seed 103. Seeds stay distinct while per_thread is at most 100,
        // so a record that came back for another answer would show.
        const HttpResponse response = answer_with(
            testing::noise(20'000, static_cast<unsigned>(t * 100 + i)), "application/json");
        kept[t].emplace_back(response.body, log->keep(seen(response)));
      }
    });
  }
  // All threads must be done before `kept` is read, and a std::thread destroyed unjoined ends the
  // program.
  for (auto& worker : workers) worker.join();

  for (const auto& answers : kept) {
    for (const auto& [body, where] : answers) {
      const auto stored = read_kept_answer(account.path(), where);
      ASSERT_TRUE(stored.has_value()) << where.offset;
      EXPECT_TRUE(stored->body == body) << where.offset;
    }
  }
  // 4 * 12 + 1 = 49 with the warcinfo. A walk ends at the first damage, so the full count also
  // shows that no two records were written into each other.
  EXPECT_EQ(kept_records(log->file_path()).size(), std::size_t{threads * per_thread + 1});
}

TEST(KeptAnswersSize, CountsTheWarcFilesOfTheRawFolderOnly) {
  testing::TempDir account;
  EXPECT_EQ(kept_answers_size(account.path()).files, 0) << "no raw folder yet";
  const auto first = WarcAnswerLog::open(account.path(), testing::run_start);
  // An hour later gives another name, so this is a second file. It holds no answer, yet it counts.
  const auto second = WarcAnswerLog::open(account.path(), testing::run_start + 3600);
  const HttpResponse response = answer_with("body");
  first->keep(seen(response));
  testing::write_bytes(account.path() / "raw" / "notes.txt", "not an answer");
  // The link has a WARC file's ending and leads to a real one, so following it would count the
  // first file twice.
  std::filesystem::create_symlink(first->file_path(), account.path() / "raw" / "link.warc.gz");

  const KeptAnswersSize size = kept_answers_size(account.path());
  EXPECT_EQ(size.files, 2);
  // The bytes are those on disk, compressed and with the warcinfo records, not the lengths of the
  // bodies.
  EXPECT_EQ(size.bytes, std::filesystem::file_size(first->file_path()) +
                            std::filesystem::file_size(second->file_path()));

  // Through a link planted as the raw folder nothing is counted.
  testing::TempDir planted;
  std::filesystem::create_directory_symlink(account.path() / "raw", planted.path() / "raw");
  // The folder behind the link holds two files that were just counted, so 0 can only come from not
  // following it.
  EXPECT_EQ(kept_answers_size(planted.path()).files, 0);
}

}  // namespace
}  // namespace loomhaven
