// The records as other WARC readers see them: read here from the inflated bytes with no
// help from the module's own parser, so that a fault shared by its writer and its reader
// still shows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "raw/warc_answer_log.h"
#include "raw/warc_values.h"
#include "raw_fixtures.h"
#include "support/temp_files.h"

namespace loomhaven {
namespace {

using testing::answer_with;
using testing::seen;

// One record taken apart by hand. Fields stay in file order with duplicates kept, and the version
// line keeps its trailing CR, because only field lines are stripped of theirs; that is why it is
// compared with "WARC/1.1\r".
struct Record {
  std::string version;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string block;
  std::string tail;

  // Names match exactly and the first match wins. A missing field reads as "(absent)", so a
  // comparison fails with a readable value instead of an empty one.
  std::string field(const std::string& name) const {
    for (const auto& [key, value] : fields) {
      if (key == name) return value;
    }
    return "(absent)";
  }
};

// One record's content split at its first blank line; the block is what Content-Length
// says and the tail whatever follows it.
Record split_record(const std::string& content) {
  Record record;
  const std::size_t head_end = content.find("\r\n\r\n");
  // The head ends before the CRLF of its last field, so the last line arrives without a CR while
  // the ones before it still carry theirs. The stripping below therefore tests for it first.
  std::istringstream head(content.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  record.version = line;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(": ");
    // Splitting at the first colon and space keeps values that contain colons, such as addresses
    // and dates, in one piece.
    record.fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  // A record without Content-Length gives "(absent)" here, and std::stoul throws on it, which
  // fails the test. A length reaching past the content makes the substr for the tail throw as
  // well.
  const std::size_t length = std::stoul(record.field("Content-Length"));
  record.block = content.substr(head_end + 4, length);
  record.tail = content.substr(head_end + 4 + length);
  return record;
}

// Inflates each gzip member on its own and reads it as one record, so the number of records
// returned is the number of members. Leftover bytes are reported with EXPECT, since gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::vector<Record> records_of(const std::filesystem::path& file) {
  std::string_view rest;
  const std::string bytes = testing::file_bytes(file);
  std::vector<Record> records;
  for (const std::string& content : testing::member_contents(bytes, &rest)) {
    records.push_back(split_record(content));
  }
  EXPECT_TRUE(rest.empty()) << rest.size() << " bytes after the last member";
  return records;
}

// A version 4 UUID in lower case: the third group starts with the version digit 4 and the fourth
// with one of 8, 9, a or b, the variant bits.
const std::regex record_id(
    "<urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}>");

TEST(WarcLayout, AFileIsAWarcinfoRecordThenOneResponseRecordPerAnswerEachItsOwnMember) {
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  const HttpResponse page = answer_with("<p>好</p>", "text/html; charset=utf-8");
  // The fraction has to be cut, not rounded: 61.9 seconds after 18:00:00 is expected as 18:01:01
  // below.
  log->keep(seen(page, "https://feed.example/list?p=1", testing::run_start + 61.9));
  log->keep(seen(page, "https://feed.example/list?p=2"));

  const auto records = records_of(log->file_path());
  ASSERT_EQ(records.size(), 3u);
  for (const Record& record : records) {
    EXPECT_EQ(record.version, "WARC/1.1\r");
    // The two CRLFs that close a record lie outside its Content-Length, so they must be all that
    // is left after the block.
    EXPECT_EQ(record.tail, "\r\n\r\n");
    EXPECT_TRUE(std::regex_match(record.field("WARC-Record-ID"), record_id))
        << record.field("WARC-Record-ID");
  }

  const Record& info = records[0];
  EXPECT_EQ(info.field("WARC-Type"), "warcinfo");
  EXPECT_EQ(info.field("WARC-Date"), "2026-12-17T18:00:00Z");
  EXPECT_EQ(info.field("WARC-Filename"), "20261217T180000Z.warc.gz");
  EXPECT_EQ(info.field("Content-Type"), "application/warc-fields");
  EXPECT_NE(info.block.find("software: Loomhaven/"), std::string::npos) << info.block;
  EXPECT_NE(info.block.find("format: WARC File Format 1.1\r\n"), std::string::npos) << info.block;

  const Record& first = records[1];
  EXPECT_EQ(first.field("WARC-Type"), "response");
  // Two missing fields would compare equal here, but the loop above has already matched every
  // WARC-Record-ID against the pattern.
  EXPECT_EQ(first.field("WARC-Warcinfo-ID"), info.field("WARC-Record-ID"));
  EXPECT_EQ(first.field("WARC-Date"), "2026-12-17T18:01:01Z");
  EXPECT_EQ(first.field("WARC-Target-URI"), "https://feed.example/list?p=1");
  EXPECT_EQ(first.field("Content-Type"), "application/http;msgtype=response");
  // The payload digest covers the body alone, without the status line and headers that the block
  // also holds.
  EXPECT_EQ(first.field("WARC-Payload-Digest"), raw::sha1_digest("<p>好</p>"));
  // The Content-Length inside the block counts bytes: 3 for the opening tag, 3 for the one Chinese
  // character in UTF-8 and 4 for the closing tag make 10.
  EXPECT_EQ(first.block,
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "Content-Length: 10\r\n"
            "\r\n"
            "<p>好</p>");
  // Both records hold the same page, so their ids cannot be derived from the content alone.
  EXPECT_NE(records[2].field("WARC-Record-ID"), first.field("WARC-Record-ID"));
}

TEST(WarcLayout, StatusLineAndHeadersOfTheBlock) {
  struct Case {
    long status;
    std::string content_type;
    std::string head;
  };
  // An empty content type leaves the header out altogether, and a status without a known reason
  // phrase keeps the space after its number.
  const std::vector<Case> cases = {
      {200, "application/json", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"},
      {404, "text/html", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"},
      {503, "", "HTTP/1.1 503 Service Unavailable\r\n"},
      {299, "x/y", "HTTP/1.1 299 \r\nContent-Type: x/y\r\n"},
      // A header value from the server cannot start a line of its own.
      {200, "text/html\r\nSet-Cookie: a=b",
       "HTTP/1.1 200 OK\r\nContent-Type: text/htmlSet-Cookie: a=b\r\n"},
  };
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  for (const Case& c : cases) log->keep(seen(answer_with("body", c.content_type, c.status)));
  const auto records = records_of(log->file_path());
  ASSERT_EQ(records.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Index i + 1 steps over the warcinfo record, which comes before the answers.
    EXPECT_EQ(records[i + 1].block, cases[i].head + "Content-Length: 4\r\n\r\nbody");
  }
}

TEST(WarcLayout, AnAddressIsPercentEncodedWhereAHeaderLineCouldNotHoldIt) {
  testing::TempDir account;
  const auto log = WarcAnswerLog::open(account.path(), testing::run_start);
  const HttpResponse page = answer_with("x");
  log->keep(seen(page, "https://feed.example/a b?q=好\r\nWARC-Type: warcinfo\x7f"));
  const auto records = records_of(log->file_path());
  ASSERT_EQ(records.size(), 2u);
  // The space, the three UTF-8 bytes of the character, CR, LF and DEL are escaped byte by byte,
  // while the colon, question mark and equals sign stay as they are.
  EXPECT_EQ(records[1].field("WARC-Target-URI"),
            "https://feed.example/a%20b?q=%E5%A5%BD%0D%0AWARC-Type:%20warcinfo%7F");
  EXPECT_EQ(records[1].field("WARC-Type"), "response");
}

TEST(WarcValues, Base32AndPayloadDigestsAsWebArchivesWriteThem) {
  // RFC 4648, section 10.
  const std::vector<std::pair<std::string, std::string>> base32_vectors = {
      {"", ""},
      {"f", "MY======"},
      {"fo", "MZXQ===="},
      {"foo", "MZXW6==="},
      {"foob", "MZXW6YQ="},
      {"fooba", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI======"},
  };
  // Each character stands for 5 bits, and the text is padded to a multiple of 8. For "f", 0x66 is
  // 01100110, which splits into 01100 (M) and 110 filled up to 11000 (Y), then six padding signs.
  for (const auto& [bytes, text] : base32_vectors) EXPECT_EQ(raw::base32(bytes), text) << bytes;

  // SHA-1 of "" and of "abc" (FIPS 180-2), in base32.
  EXPECT_EQ(raw::sha1_digest(""), "sha1:3I42H3S6NNFQ2MSVX7XZKYAYSCX5QBYJ");
  // A SHA-1 digest is 20 bytes, or 160 bits, which makes exactly 32 characters and so never needs
  // padding.
  EXPECT_EQ(raw::sha1_digest("abc"), "sha1:VGMT4NSHA2AWVOR6EVYXQUGCNSONBWE5");
}

TEST(WarcValues, DatesAndFileStampsAreTheUtcSecond) {
  struct Case {
    double unix_seconds;
    std::string date;
    std::string stamp;
  };
  // Fractions are dropped, so 59.999 stays in second 59. Negative times and NaN fall back to the
  // epoch, and the 2000 case checks the leap day of a century year.
  const std::vector<Case> cases = {
      {testing::run_start, "2026-12-17T18:00:00Z", "20261217T180000Z"},
      {testing::run_start + 59.999, "2026-12-17T18:00:59Z", "20261217T180059Z"},
      {951'782'400, "2000-02-29T00:00:00Z", "20000229T000000Z"},
      {0, "1970-01-01T00:00:00Z", "19700101T000000Z"},
      {-1.5, "1970-01-01T00:00:00Z", "19700101T000000Z"},
      {std::nan(""), "1970-01-01T00:00:00Z", "19700101T000000Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raw::warc_date(c.unix_seconds), c.date) << c.unix_seconds;
    EXPECT_EQ(raw::file_stamp(c.unix_seconds), c.stamp) << c.unix_seconds;
  }
}

}  // namespace
}  // namespace loomhaven
