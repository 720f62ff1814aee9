// site-sample FOLDER [MESSAGES [PICTURE_EVERY [POSTS [GUESTBOOK]]]]: writes a made-up
// account's pictures and its offline site into FOLDER, for looking at the site, the browser
// tests and the search benchmark (PICTURE_EVERY 0: no pictures; POSTS and GUESTBOOK, the
// owner's post list and guestbook, are left out unless given).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "site/site_writer.h"
#include "site_sample/site_sample.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 6) {
    std::fprintf(stderr,
                 "usage: site-sample FOLDER [MESSAGES [PICTURE_EVERY [POSTS [GUESTBOOK]]]]\n");
    return 2;
  }
  try {
    site_sample::SampleOptions options;
    if (argc >= 3) options.messages = std::stoul(argv[2]);
    if (argc >= 4) options.picture_every = std::stoul(argv[3]);
    if (argc >= 5) options.posts = std::stoul(argv[4]);
    if (argc >= 6) options.guestbook = std::stoul(argv[5]);
    const auto input = site_sample::make_sample(argv[1], options);
    const auto report = loomhaven::site::write_site(input, argv[1]);
    std::printf("%zu files written, %zu unchanged\n", report.written.size(), report.unchanged);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "site-sample: %s\n", e.what());
    return 1;
  }
}
