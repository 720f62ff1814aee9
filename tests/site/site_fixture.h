// A small account for the site's tests: a few messages in known months, people with and
// without avatars on disk, a picture on disk and one missing, and values that must stay
// text (markup, quotes, ampersands) wherever a value from the service is shown.
#pragma once

#include <filesystem>
#include <string>

#include "export/export_fixtures.h"
#include "model/session_state.h"
#include "site/site_input.h"
#include "support/message_builder.h"

namespace loomhaven::site::testing {

using loomhaven::testing::read_file;
using loomhaven::testing::TempDir;
using loomhaven::testing::write_file;

inline const std::string hostile =
    "<script>alert(1)</script>\"'><img src=x onerror=alert(2)> &amp; 中文";

inline SiteMessage message(std::optional<DateTime> time, std::string author_uin,
                           std::string author_name, std::string content, std::string picture = {}) {
  SiteMessage m;
  m.time = time;
  m.time_grain = time ? TimeGrain::hour : TimeGrain::none;
  m.author_uin = std::move(author_uin);
  m.author_name = std::move(author_name);
  m.content = std::move(content);
  m.picture = std::move(picture);
  return m;
}

// Writes the avatars and the one picture into `folder` and returns the input.
inline SiteInput fixture_input(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "images");
  std::filesystem::create_directories(folder / "avatars");
  write_file(folder / "avatars" / "12345.jpg", "avatar of Ann");
  write_file(folder / "images" / "on-disk.jpg", "picture");

  SiteInput input;
  input.account = {"12345", "Ann", "avatars/12345.jpg"};
  const SitePerson bob{"222", "Bob " + hostile, "avatars/222.jpg"};  // no file on disk
  input.people = {input.account, bob};
  input.ranking = {{input.account, 3}, {bob, 2}};

  auto& says = input.messages_of(*find_result_list("User"));
  says.push_back(message(DateTime{2020, 5, 2, 8, 0, 0, 0}, "12345", "Ann", "五月的说说",
                         "images/on-disk.jpg"));
  says.push_back(message(DateTime{2020, 5, 1, 9, 30, 0, 0}, "12345", "Ann", hostile));
  says.back().comment_time = DateTime{2020, 5, 1, 10, 0, 0, 0};
  says.back().comment = "评论 " + hostile;
  says.push_back(message(DateTime{2019, 3, 4, 12, 34, 0, 0}, "12345", "Ann", "三月的说说",
                         "images/not-on-disk.jpg"));
  auto& leaves = input.messages_of(*find_result_list("Leave"));
  leaves.push_back(message(DateTime{2020, 5, 3, 7, 0, 0, 0}, "222", bob.username, "Bob 的留言"));
  auto& other = input.messages_of(*find_result_list("Other"));
  other.push_back(message(std::nullopt, "", "", "没有作者也没有时间"));
  return input;
}

inline constexpr const char* picture = "https://pics.example/a.jpg?x=1&y=2";

// The lists after post-processing: a post of the account with a web picture, and a
// guestbook message of Bob whose picture value is no address.
inline StateSnapshot small_lists() {
  StateSnapshot lists;
  lists.now_login_user = loomhaven::testing::make_user("12345", "Ann");
  const auto bob = loomhaven::testing::make_user("222", "Bob");
  using loomhaven::testing::a_message;
  lists.user_says = {a_message()
                         .by(lists.now_login_user)
                         .at(DateTime{2020, 1, 2, 3, 4, 5, 0})
                         .saying("有图的说说")
                         .with_picture(picture)};
  lists.leaves = {a_message()
                      .by(bob)
                      .at(DateTime{2020, 1, 3, 0, 0, 0, 0})
                      .saying("Bob 的留言")
                      .with_picture("local/not-a-web-picture.jpg")};
  lists.friends = {lists.now_login_user, bob};
  lists.most_interactive_user = {{"Ann", "12345", 1}, {"Bob", "222", 1}};
  return lists;
}

}  // namespace loomhaven::site::testing
