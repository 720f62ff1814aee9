// A made-up account for the offline site's tests, benchmarks and screenshots: messages
// spread over the years in the four lists, people with avatars, pictures on disk, and a
// few messages that exist to be found (a known phrase) or to try the escaping.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "site/site_input.h"

namespace site_sample {

// Phrases the sample always holds, each in exactly one message.
inline constexpr std::string_view known_phrase = "灯塔日记";
inline constexpr std::string_view markup_text =
    "<script>alert(\"x\")</script> & <img src=\"https://evil.example/x.png\"> 不是标记";

struct SampleOptions {
  std::size_t messages = 1200;
  // One message in `picture_every` has a picture; 0 for none.
  std::size_t picture_every = 4;
  // Pixels across each sample picture.
  int picture_size = 96;
};

// Writes the pictures and avatars into `account_folder` ("images/", "avatars/") and
// returns the input that refers to them. One picture of the sample is never written, so
// a page shows how a picture missing on disk looks.
loomhaven::site::SiteInput make_sample(const std::filesystem::path& account_folder,
                                       const SampleOptions& options);

}  // namespace site_sample
