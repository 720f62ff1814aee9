// The owner's post list and guestbook for the site's tests: the exports' own fixture (a long
// post with every kind of picture and a comment thread, a private forward, a post and a
// message whose time cannot be shown, a message without a name, hostile text wherever the
// service's values are shown) and a post and a message whose text is a script and whose
// people are named with every character markup cares about; the pictures that can be saved,
// on disk; the writer 666's avatar on disk; and figures as an archive keeps them.
#pragma once

#include <filesystem>
#include <string>

#include "export/source_fixtures.h"
#include "sources/source_lists.h"

namespace loomhaven::site::testing {

inline const std::string script_text = "<script>alert(1)</script>";
inline const std::string markup_name = "\"'<>&";

// 2024-04-30 08:30:00 and 2023-12-31 23:53:20 at UTC+8.
inline constexpr std::int64_t april_30 = 1714437000;
inline constexpr std::int64_t new_years_eve = 1704038000;

inline sources::SourceLists owner_lists() {
  sources::SourceLists lists{loomhaven::testing::fixture_posts(),
                             loomhaven::testing::fixture_guestbook()};
  sources::Post script;
  script.tid = "p4";
  script.uin = "12345";
  script.name = "Ann";
  script.created = april_30;
  script.content = script_text;
  script.comments = {
      loomhaven::testing::post_comment("888", markup_name, april_30 + 60, script_text)};
  script.comment_count = 1;
  lists.posts->insert(lists.posts->begin() + 2, script);
  lists.guestbook->insert(
      lists.guestbook->begin() + 1,
      sources::GuestbookMessage{"g4", "888", markup_name, new_years_eve, script_text, false, {}});
  return lists;
}

// The lists with their figures, their saveable pictures and one writer's avatar on disk.
inline sources::SourceLists owner_lists_on_disk(const std::filesystem::path& folder) {
  sources::SourceLists lists = owner_lists();
  const loomhaven::testing::FixturePictures pictures;
  loomhaven::testing::put_pictures(
      folder, {pictures.saved, pictures.falls_back, pictures.thumbnail_only, pictures.not_web});
  std::filesystem::create_directories(folder / "avatars");
  loomhaven::testing::write_file(folder / "avatars" / "666.jpg", "avatar of 666");
  lists.posts_figures = sources::SourceFigures{4, 6, 0, 9, 12};
  lists.guestbook_figures = sources::SourceFigures{4, 4, 0, 0, 0};
  return lists;
}

}  // namespace loomhaven::site::testing
