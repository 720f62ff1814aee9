// The owner's posts and guestbook for the tests of their exports: a long post with many
// pictures (one whose largest size answers, one that falls back to a smaller size, one that
// no size gives, one known only by its thumbnail, one whose best address is no web address,
// one that cannot be fetched at all), a private post that forwards another and shares a
// picture with the first, comments with replies, a post whose time cannot be shown, and
// hostile text wherever a value from the service is shown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export_fixtures.h"
#include "files/picture_name.h"
#include "sources/source_lists.h"

namespace loomhaven::testing {

inline const std::string hostile_text =
    "<script>alert(\"x\")</script> & 'q' \"dq\" &amp; <img src=x onerror=alert(2)>";

inline sources::PostPicture post_picture(std::string largest, std::string large, std::string medium,
                                         std::string small) {
  return {std::move(largest), std::move(large), std::move(medium), std::move(small), {}};
}

// The pictures by what their addresses do in the scripted client (failing_address()).
struct FixturePictures {
  sources::PostPicture saved =
      post_picture("https://pics.example/a/l.jpg?x=1&y=2", "https://pics.example/a/b.jpg",
                   "https://pics.example/a/m.jpg", "https://pics.example/a/s.jpg");
  sources::PostPicture falls_back =
      post_picture("https://pics.example/b/l-fails.jpg", "https://pics.example/b/b.jpg",
                   "https://pics.example/b/m.jpg", "https://pics.example/b/s.jpg");
  sources::PostPicture failing =
      post_picture("https://pics.example/c/l-fails.jpg", "https://pics.example/c/b-fails.jpg",
                   "https://pics.example/c/m-fails.jpg", "https://pics.example/c/s.jpg");
  sources::PostPicture thumbnail_only = post_picture("", "", "", "https://pics.example/d/s.jpg");
  sources::PostPicture not_web =
      post_picture("javascript:alert(1)", "https://pics.example/e/b.jpg", "", "");
  sources::PostPicture unfetchable = post_picture("file:///etc/passwd", "", "", "");
};

// The scripted client fails every address with this in it.
inline bool failing_address(const std::string& url) {
  return url.find("-fails") != std::string::npos;
}

inline sources::PostComment post_comment(std::string uin, std::string name, std::int64_t time,
                                         std::string content,
                                         std::vector<sources::PostComment> replies = {}) {
  return {"", std::move(uin), std::move(name), time, std::move(content), std::move(replies)};
}

// Times: 1714523400 is 2024-05-01 08:30:00 at UTC+8, 1714525200 09:00:00, 1714525530
// 09:05:30; 1709344800 is 2024-03-02 10:00:00.
inline std::vector<sources::Post> fixture_posts() {
  const FixturePictures pictures;
  std::vector<sources::Post> posts(3);
  sources::Post& longest = posts[0];
  longest.tid = "p1";
  longest.uin = "12345";
  longest.name = "Ann";
  longest.created = 1714523400;
  for (int i = 0; i < 3000; ++i) longest.content += "长";
  longest.content += "\n第二行 " + hostile_text;
  longest.location = "上海 & <浦东>";
  longest.device = "iPhone \"15\"";
  longest.comment_count = 5;
  longest.forward_count = 1;
  longest.pictures = {pictures.saved,          pictures.falls_back, pictures.failing,
                      pictures.thumbnail_only, pictures.not_web,    pictures.unfetchable};
  longest.comments = {
      post_comment("222", "小红 " + hostile_text, 1714525200, "评论一 " + hostile_text,
                   {post_comment("12345", "Ann", 1714525530, "回复一\n第二行"),
                    post_comment("333", "", 0, "回复二 &")}),
      post_comment("444", "老王", 1714525530, "评论二"),
  };

  sources::Post& forwarding = posts[1];
  forwarding.tid = "p2";
  forwarding.uin = "12345";
  forwarding.name = "Ann";
  forwarding.created = 1709344800;
  forwarding.content = "仅自己可见的说说";
  forwarding.is_private = true;
  forwarding.forward = sources::PostForward{"555", "原作者 " + hostile_text, "原文 & <b>粗</b>"};
  forwarding.pictures = {pictures.saved};

  sources::Post& timeless = posts[2];
  timeless.tid = "p3";
  timeless.uin = "12345";
  timeless.name = "Ann";
  timeless.created = -1;
  return posts;
}

// Times: 1704038399 is 2023-12-31 23:59:59, 1709349071 2024-03-02 11:11:11, 1685660400
// 2023-06-02 07:00:00.
inline std::vector<sources::GuestbookMessage> fixture_guestbook() {
  std::vector<sources::GuestbookMessage> messages(3);
  messages[0] = {"g1",
                 "222",
                 "小红 " + hostile_text,
                 1704038399,
                 "留言 " + hostile_text + "\n第二行",
                 false,
                 {{"12345", "Ann", 1709349071, "谢谢 & <3"}, {"12345", "Ann", 1709349071, "再谢"}}};
  messages[1] = {"g2", "666", "", 1685660400, "悄悄话", true, {}};
  messages[2] = {"g3", "", "无名", -5, "", false, {}};
  return messages;
}

inline sources::SourceLists fixture_source_lists() {
  return {fixture_posts(), fixture_guestbook()};
}

// The file a picture is saved under, named by its best address.
inline std::filesystem::path picture_file(const std::filesystem::path& folder,
                                          const sources::PostPicture& picture) {
  return folder / "images" / picture_file_name(picture.best_address());
}

// Puts these pictures' files into the account folder's picture folder, as a download would.
inline void put_pictures(const std::filesystem::path& folder,
                         const std::vector<sources::PostPicture>& pictures) {
  std::filesystem::create_directories(folder / "images");
  for (const auto& picture : pictures) {
    write_file(picture_file(folder, picture), "JPEG of " + picture.best_address());
  }
}

}  // namespace loomhaven::testing
