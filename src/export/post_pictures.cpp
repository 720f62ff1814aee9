/*
 * Turns the pictures of posts into files named by the digest of their best address, and answers
 * afterwards which of those files exist. Saving lists the folder, reduces the posts to the
 * distinct pictures not yet there, downloads these a few at a time and counts the failures.
 * SavedPostPictures takes its own listing when it is constructed, so build it after saving: a
 * picture that lands later is not seen.
 */
#include "export/post_pictures.h"

#include <unordered_set>

#include "export/bounded_jobs.h"
#include "export/picture_folder.h"
#include "export/save_image.h"
#include "files/picture_name.h"
#include "files/private_files.h"
#include "model/account_files.h"
#include "model/records.h"

namespace loomhaven {

namespace {

// One picture to fetch: the name of its file, and where to fetch it from.
struct WantedPicture {
  std::string stem;
  std::vector<std::string> sources;
};

// The picture's file inside the account's folder, named by its best address.
std::string saved_picture_path(const sources::PostPicture& picture) {
  return std::string{account_files::pictures} + "/" +
         picture_file_name(post_picture_address(picture));
}

}  // namespace

std::string post_picture_address(const sources::PostPicture& picture) {
  return picture.best_address();
}

std::vector<std::string> post_picture_sources(const sources::PostPicture& picture) {
  std::vector<std::string> sources = picture.addresses_to_try();
  if (sources.empty() && !picture.small.empty()) sources.push_back(picture.small);
  // Filtering keeps the order, so the best remaining address is still tried first. It runs after
  // the thumbnail is added, so a thumbnail must be a web address too.
  std::erase_if(sources, [](const std::string& address) { return !is_remote_picture(address); });
  return sources;
}

std::string post_picture_file(const sources::PostPicture& picture) {
  if (post_picture_sources(picture).empty()) return {};
  return saved_picture_path(picture);
}

std::size_t save_post_pictures(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const ExportServices& services) {
  // Without an output folder there is nowhere to save to; the files' steps say so.
  if (target.save_path.empty()) return 0;
  make_private_subfolder(target.save_path, account_files::pictures);
  const std::string folder = picture_folder_of(target);
  const std::unordered_set<std::string> on_disk = pictures_on_disk(folder);
  // The distinct pictures still to fetch, in list order, counted before the first request.
  std::vector<WantedPicture> wanted;
  std::unordered_set<std::string> counted;
  for (const sources::Post& post : posts) {
    for (const sources::PostPicture& picture : post.pictures) {
      std::vector<std::string> sources = post_picture_sources(picture);
      if (sources.empty()) continue;
      std::string stem = picture_stem(post_picture_address(picture));
      // The order of the two tests matters: a picture on disk never enters counted, and the insert
      // both tests and marks the others. With five pictures, two of them on disk and two of the
      // rest sharing a best address, wanted ends with two entries and the total is 2.
      if (on_disk.contains(stem + ".jpg") || !counted.insert(stem).second) continue;
      wanted.push_back({std::move(stem), std::move(sources)});
    }
  }
  PictureProgress now{0, wanted.size(), 0};
  const PictureProgressListener& progress = services.progress;
  if (progress && now.total > 0) progress(now);
  run_bounded(
      wanted.size(), post_picture_downloads,
      [&](std::size_t i) {
        // A raised cancellation leaves the rest missing without asking for them.
        if (services.cancelled()) return false;
        return save_first_image(services, wanted[i].sources, folder, wanted[i].stem);
      },
      [&](std::size_t, bool saved) {
        // The totals change only here, not in the download job, so the jobs share no counter.
        ++now.done;
        if (!saved) ++now.missing;
        if (progress) progress(now);
      });
  return now.missing;
}

SavedPostPictures::SavedPostPictures(const ExportTarget& target) {
  if (!target.save_path.empty()) on_disk_ = pictures_on_disk(picture_folder_of(target));
}

bool SavedPostPictures::has(const sources::PostPicture& picture) const {
  const std::string address = post_picture_address(picture);
  // A picture without an address has no name of its own to look up, so it counts as not saved.
  return !address.empty() && on_disk_.contains(picture_file_name(address));
}

std::optional<std::string> SavedPostPictures::relative_path(
    const sources::PostPicture& picture) const {
  if (!has(picture)) return std::nullopt;
  return saved_picture_path(picture);
}

std::size_t SavedPostPictures::missing(const std::vector<sources::Post>& posts) const {
  std::unordered_set<std::string> counted;
  for (const sources::Post& post : posts) {
    for (const sources::PostPicture& picture : post.pictures) {
      if (post_picture_sources(picture).empty() || has(picture)) continue;
      // Keyed by best address, so a picture shown in three posts adds one to the result.
      counted.insert(post_picture_address(picture));
    }
  }
  return counted.size();
}

}  // namespace loomhaven
