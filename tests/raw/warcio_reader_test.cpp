// The files as an outside WARC tool reads them: warcio (Node) walks every record, and the
// script around it (warcio/check_warc.mjs) checks each payload digest and body against what
// the writer was given. Each damage the script must report is shown to make it fail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "raw/warc_answer_log.h"
#include "raw_fixtures.h"
#include "service/base64.h"
#include "support/temp_files.h"
#include "warc_checker.h"

namespace loomhaven {
namespace {

using testing::answer_with;
using testing::check_warc;
using testing::CheckRun;
using testing::seen;

// Bodies go into the JSON as base64 because one of them holds NUL and the bytes 0xFF 0xFE, and
// `dump()` throws on strings that are not valid UTF-8. The array keeps the order of `answers`.
std::string json_of(const std::vector<std::pair<std::string, HttpResponse>>& answers) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [uri, response] : answers) {
    list.push_back(
        {{"uri", uri}, {"status", response.status}, {"body_base64", base64_encode(response.body)}});
  }
  return list.dump();
}

// The file again with every record in a member of its own, after `change` had its way with
// the records' contents.
std::string recompressed(const std::string& bytes,
                         const std::function<void(std::vector<std::string>&)>& change) {
  // `change` sees the decompressed records in file order and may edit, drop or join them; whatever
  // strings it leaves become one gzip member each. Index 0 is not a response: the five answers
  // give six records, so the first answer is at index 1.
  std::vector<std::string> contents = testing::member_contents(bytes);
  change(contents);
  std::string out;
  for (const std::string& content : contents) out += raw::gzip_member(content);
  return out;
}

class WarcioReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The third body is built with an explicit length of 8, since its leading NUL would otherwise
    // end the string at once. It also contains CRLF CRLF, the sequence that ends a header block,
    // so a reader that searched for it carelessly would split the body. The others cover
    // multi-byte text, a 204 with no body and a large body of noise.
    answers_ = {
        {"https://feed.example/list?p=1", answer_with("<html>第一页</html>", "text/html")},
        {"https://feed.example/list?p=2", answer_with("", "", 204)},
        {"https://feed.example/list?p=3",
         answer_with(std::string("\0\xff\xfe\r\n\r\nx", 8), "application/octet-stream", 404)},
        {"https://feed.example/list?p=4", answer_with(testing::noise(300'000, 5), "image/jpeg")},
        {"https://feed.example/list?p=5", answer_with("{\"last\":true}", "application/json")},
    };
    // `log` is still open when its file is read back, so the tests rely on `keep` having put each
    // record in the file by the time it returns.
    const auto log = WarcAnswerLog::open(dir_.path(), testing::run_start);
    for (const auto& [uri, response] : answers_) log->keep(seen(response, uri));
    written_ = testing::file_bytes(log->file_path());
  }

  // Works on copies under fixed names, so each run replaces the files of the one before, while
  // `written_` stays in memory as the undamaged starting point for the next case.
  CheckRun run(const std::string& warc_bytes,
               const std::vector<std::pair<std::string, HttpResponse>>& expected) {
    testing::write_bytes(dir_.path() / "copy.warc.gz", warc_bytes);
    testing::write_bytes(dir_.path() / "expected.json", json_of(expected));
    return check_warc(dir_.path() / "copy.warc.gz", dir_.path() / "expected.json",
                      dir_.path() / "errors.txt");
  }

  testing::TempDir dir_;
  std::vector<std::pair<std::string, HttpResponse>> answers_;
  std::string written_;
};

TEST_F(WarcioReader, ReadsEveryAnswerAsItWasKept) {
  const CheckRun result = run(written_, answers_);
  EXPECT_EQ(result.status, 0) << result.errors
                              << "(the reader is installed by the build's warcio_reader step, "
                                 "which needs npm and the network)";
}

TEST_F(WarcioReader, ReportsEveryKindOfDifference) {
  const auto without_last = [this] {
    auto fewer = answers_;
    fewer.pop_back();
    return fewer;
  };
  struct Case {
    std::string name;
    std::string warc;
    std::vector<std::pair<std::string, HttpResponse>> expected;
    // Text that must occur somewhere in the script's error output.
    std::string reported;
  };
  // Damage is done either to the file or to the expected list, never to both, so each case has a
  // single difference to report. The cut of 7 bytes falls inside the 8-byte trailer that closes a
  // gzip member, leaving that member's compressed data whole but its end missing.
  const std::vector<Case> cases = {
      {"a body byte changed, its digest not",
       recompressed(written_,
                    [](std::vector<std::string>& records) {
                      // The body's last byte, just before the record's closing CRLF CRLF.
                      std::string& first_response = records[1];
                      // The last four bytes are the closing CRLF CRLF, so `size() - 5` is the
                      // final `>` of `</html>`, which becomes `?`. The length stays the same, so
                      // the record still parses and only the digest disagrees.
                      first_response[first_response.size() - 5] ^= 0x01;
                    }),
       answers_, "payload digest"},
      {"the last record missing", recompressed(written_, [](auto& records) { records.pop_back(); }),
       answers_, "expected response records missing"},
      {"a record more than expected", written_, without_last(), "more than expected"},
      {"another body expected", written_,
       [this] {
         // Only the expectation changes here; the file's own digest still matches its body, so
         // this must be caught by comparing bodies.
         auto other = answers_;
         other[0].second.body = "<html>另一页</html>";
         return other;
       }(),
       "body differs"},
      {"another status expected", written_,
       [this] {
         auto other = answers_;
         other[2].second.status = 200;
         return other;
       }(),
       "status 404, expected 200"},
      {"the last member cut off", written_.substr(0, written_.size() - 7), answers_, "cut off"},
      {"bytes after the last member", written_ + "trailing", answers_, "no gzip member"},
      {"two records in one member",
       recompressed(written_,
                    [](auto& records) {
                      // The last record has to be appended before it is popped, or it would be
                      // lost. Six records then sit in five members.
                      records[records.size() - 2] += records.back();
                      records.pop_back();
                    }),
       answers_, "5 gzip members for 6 records"},
  };
  for (const Case& c : cases) {
    const CheckRun result = run(c.warc, c.expected);
    EXPECT_EQ(result.status, 1) << c.name << ": " << result.errors;
    // The status alone would not do: Node also exits with 1 on an uncaught exception, so the
    // message shows that the intended check is the one that failed.
    EXPECT_NE(result.errors.find(c.reported), std::string::npos) << c.name << ": " << result.errors;
  }
}

}  // namespace
}  // namespace loomhaven
