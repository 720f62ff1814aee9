// A made-up account for the offline site's tests, benchmarks and screenshots: messages
// spread over the years in the four lists, people with avatars, pictures on disk, and a
// few messages that exist to be found (a known phrase) or to try the escaping.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "site/site_input.h"

namespace site_sample {

// Phrases the sample always holds, each in exactly one message.
inline constexpr std::string_view known_phrase = "灯塔日记";
inline constexpr std::string_view markup_text =
    "<script>alert(\"x\")</script> & <img src=\"https://evil.example/x.png\"> 不是标记";
// In exactly one post of the owner's post list, and nowhere in the feed.
inline constexpr std::string_view post_list_phrase = "只在全部说说里的旧事";

struct SampleOptions {
  std::size_t messages = 1200;
  // One message in `picture_every` has a picture; 0 for none.
  std::size_t picture_every = 4;
  // Pixels across each sample picture.
  int picture_size = 96;
  // The owner's post list and guestbook; each is left out (never walked) at 0.
  std::size_t posts = 0;
  std::size_t guestbook = 0;
};

// Writes the pictures and avatars into `account_folder` ("images/", "avatars/") and
// returns the input that refers to them. One picture of the feed and one of the posts are
// never written, so a page shows how a picture missing on disk looks.
loomhaven::site::SiteInput make_sample(const std::filesystem::path& account_folder,
                                       const SampleOptions& options);

// The owner's post list and guestbook of the sample (as an archive holds them, with their
// figures), the posts' pictures written into `account_folder`; `people` are the friends
// who write in the guestbook.
loomhaven::sources::SourceLists make_owner_lists(
    const std::filesystem::path& account_folder, const SampleOptions& options,
    const loomhaven::site::SitePerson& owner,
    const std::vector<loomhaven::site::SitePerson>& people);

}  // namespace site_sample
