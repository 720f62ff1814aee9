// Shared by the export tests: small lists of people and messages that cover the cases
// the formats treat differently, a temporary folder, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "export/export_services.h"
#include "model/endpoints.h"
#include "model/records.h"
#include "support/message_builder.h"
#include "support/temp_files.h"

namespace loomhaven::testing {

// Fixed addresses, whatever the build's settings are.
inline Endpoints fixture_endpoints() {
  Endpoints e;
  e.avatar = "http://q.qlogo.cn";
  e.web = "https://user.qzone.qq.com";
  e.placeholder_avatar = "https://via.placeholder.com/50";
  return e;
}

// What an export in a test is given: the fixture's addresses, this client and this sink.
inline ExportServices fixture_services(HttpClient& http, StatusSink& status,
                                       const Cancellation* cancel = nullptr,
                                       PictureProgressListener progress = {}) {
  static const Endpoints endpoints = fixture_endpoints();
  return ExportServices{&http, endpoints, status, cancel, std::move(progress)};
}

inline UserPtr make_user(std::string uin, std::string name) {
  return std::make_shared<User>(std::move(uin), std::move(name), fixture_endpoints());
}

inline std::vector<UserPtr> fixture_people() {
  return {make_user("12345", "Ann"), make_user("67890", "小明 \"引号\" \\ <斜杠>")};
}

inline constexpr const char* shared_picture = "https://pics.example/a.jpg?x=1&y=2";

// M1 picture and comment; M2 microseconds and control characters, nothing else; M3 no
// author, a local picture value, a comment without text; M4 no content, a value that
// contains "http" without being an address; M5 the same picture as M1.
inline std::vector<MessagePtr> fixture_messages() {
  const auto ann = make_user("12345", "Ann");
  const auto xiaoming = make_user("67890", "小明 \"引号\" \\ <斜杠>");
  std::vector<MessagePtr> list;
  auto add = [&list](UserPtr user, DateTime time, std::optional<std::string> content,
                     std::optional<std::string> images, std::shared_ptr<Comment> comment) {
    list.push_back(a_message()
                       .by(std::move(user))
                       .typed("原创")
                       .at(time)
                       .saying(std::move(content))
                       .with_picture(std::move(images))
                       .with_comment(std::move(comment)));
  };
  add(ann, {2019, 3, 4, 12, 34, 0, 0}, "第一条 <b>&amp; \"引号\" \\ 反斜杠", shared_picture,
      std::make_shared<Comment>(
          Comment{ann, DateTime{2019, 3, 4, 13, 0, 0, 0}, std::string{"好！ \"c\" & <d>"}}));
  add(make_user("222", "Bob"), {2020, 1, 2, 3, 4, 5, 250000},
      std::string{"line1\nline2\ttab\x1f\b\f\r end"}, std::nullopt, nullptr);
  add(nullptr, {2021, 6, 7, 8, 9, 10, 0}, "无作者", "local/pic.jpg",
      std::make_shared<Comment>(Comment{nullptr, std::nullopt, std::nullopt}));
  add(xiaoming, {2022, 12, 31, 23, 59, 59, 1}, std::nullopt, "ftp://x/http.jpg", nullptr);
  add(ann, {2023, 1, 1, 0, 0, 0, 0}, "同图", shared_picture, nullptr);
  return list;
}

inline std::filesystem::path data_path(const std::string& name) {
  return std::filesystem::path(LOOMHAVEN_TEST_DATA) / "export" / name;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fixture as written on a platform whose line ending is "\r\n": every line end of the
// "\n" fixture becomes one (the fixtures hold no line end inside a value).
inline std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The names in a folder, so that a test sees any temporary file left behind.
inline std::set<std::string> entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

inline ExportTarget target_in(const std::filesystem::path& folder, std::string title,
                              std::string eol = "\n") {
  ExportTarget t;
  t.save_path = folder.string();
  t.uin = "12345";
  t.title = std::move(title);
  t.eol = std::move(eol);
  t.separator = "/";
  return t;
}

}  // namespace loomhaven::testing
