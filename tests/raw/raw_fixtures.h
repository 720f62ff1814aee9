// Shared pieces of the raw-answer tests: answers to keep, and a WARC file's bytes read
// back raw or inflated member by member.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "raw/gzip_member.h"
#include "service/answer_log.h"
#include "support/temp_files.h"

namespace loomhaven::testing {

inline HttpResponse answer_with(std::string body, std::string content_type = "text/html",
                                long status = 200) {
  HttpResponse response;
  response.status = status;
  response.content_type = std::move(content_type);
  response.body = std::move(body);
  return response;
}

// 2026-12-17 18:00:00 UTC.
inline constexpr double run_start = 1797530400;

inline SeenAnswer seen(const HttpResponse& response,
                       std::string address = "https://feed.example/list?p=1",
                       double fetched_unix = run_start + 5) {
  SeenAnswer answer;
  answer.address = std::move(address);
  answer.response = &response;
  answer.fetched_unix = fetched_unix;
  answer.fetched_local = *DateTime::make(2026, 12, 18, 2, 0, 5);
  return answer;
}

// The content of every member from the start, one after another, until the first that
// does not inflate; `rest` is left with the bytes after the last whole member.
inline std::vector<std::string> member_contents(std::string_view bytes,
                                                std::string_view* rest = nullptr) {
  std::vector<std::string> contents;
  while (!bytes.empty()) {
    auto member = raw::inflate_member(bytes);
    if (!member) break;
    contents.push_back(std::move(member->content));
    bytes.remove_prefix(member->compressed_length);
  }
  if (rest != nullptr) *rest = bytes;
  return contents;
}

inline std::string inflated_file(const std::filesystem::path& file) {
  std::string all;
  for (const std::string& content : member_contents(file_bytes(file))) all += content;
  return all;
}

// Bytes of every value, NUL and invalid UTF-8 included, the same for a given seed.
inline std::string noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFFU);
  return bytes;
}

// A hostile file kept among the fuzz target's seeds: "hostile_unterminated_names" (gzip
// headers whose file name never ends, 512 KiB) or "hostile_inflating_members" (twenty
// members of 63 MiB of zeros each, 1.25 MB in all).
inline std::string hostile_seed(const std::string& name) {
  return file_bytes(std::filesystem::path(LOOMHAVEN_TEST_DATA).parent_path().parent_path() /
                    "fuzz" / "corpus" / "kept_answers" / name);
}

inline mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

}  // namespace loomhaven::testing
