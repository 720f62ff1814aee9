// The pictures of the owner's posts in the account's picture folder ("images", shared with
// the feed's HTML pages and the site): each saved once at the largest size that can be
// had, a few downloads at a time, and which of them are on disk for the files that show
// them.
//
// One rule names a picture's file, whatever size it was fetched from: the digest of its
// best address (the largest size it has, PostPicture::best_address()). It is fetched from
// PostPicture::addresses_to_try() in order (largest, large, medium), the next size tried
// only when one fails; a picture known only by its thumbnail is fetched from that. So a
// picture's name never changes with the size that answered, and a file present means the
// picture is never fetched again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "export/export_records.h"
#include "export/export_services.h"
#include "sources/posts/post.h"

namespace loomhaven {

// Downloads at once; no pacing between them (the picture hosts ask for none).
inline constexpr std::size_t post_picture_downloads = 4;

// The address that names the picture's file: its best address.
std::string post_picture_address(const sources::PostPicture& picture);

// Where the picture is fetched from, best first: the http and https addresses among its
// sizes, else its thumbnail's. Nothing for a picture that cannot be fetched (no address,
// or none that is a web address: no other scheme is ever asked for).
std::vector<std::string> post_picture_sources(const sources::PostPicture& picture);

// "images/{digest}.jpg": where the picture is saved inside the account's folder, with "/"
// on every platform, whether it is there yet or not; nothing for a picture that cannot be
// fetched.
std::string post_picture_file(const sources::PostPicture& picture);

// Saves every distinct picture of `posts` that is not in the picture folder yet, through
// the services' client, post_picture_downloads at a time; each saved picture is reported
// as it happens and the services' progress is told, on the calling thread, before the first
// and after each one. A picture that no size gives stays missing, so the next export tries
// it again; a raised cancellation fetches nothing more (what was saved stays). Returns how
// many distinct pictures are missing; nothing is fetched without an output folder. Throws
// when the picture folder cannot be made.
std::size_t save_post_pictures(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const ExportServices& services);

// The posts' pictures that are on disk, listed once after saving, for the files that refer
// to them.
class SavedPostPictures {
 public:
  // Nothing is on disk without an output folder.
  explicit SavedPostPictures(const ExportTarget& target);

  bool has(const sources::PostPicture& picture) const;
  // "images/{digest}.jpg": a saved picture's path inside the account's folder, with "/"
  // on every platform; nothing for a picture that is not saved.
  std::optional<std::string> relative_path(const sources::PostPicture& picture) const;
  // How many distinct pictures of `posts` that could be fetched are not on disk.
  std::size_t missing(const std::vector<sources::Post>& posts) const;

 private:
  std::unordered_set<std::string> on_disk_;
};

}  // namespace loomhaven
