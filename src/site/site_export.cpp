/*
 * Gathers what the pages show into the account's folder and then has the site written there.
 * write_site_export builds the SiteInput, saves feed and post pictures when there is a client,
 * fills in avatars, and calls write_site last, because a page shows an image only if its file is
 * already on disk. export_site adds nothing but the report of the result.
 */
#include "site/site_export.h"

#include <exception>
#include <filesystem>
#include <set>

#include "export/export_records.h"
#include "export/picture_folder.h"
#include "export/post_pictures.h"
#include "export/save_image.h"
#include "files/atomic_file.h"
#include "files/private_files.h"
#include "model/account_files.h"
#include "model/result_lists.h"
#include "site/lists_to_site.h"
#include "site/site_writer.h"

namespace loomhaven::site {

namespace {

// Each remote picture of the lists, saved once into the shared picture folder.
std::size_t save_pictures(const StateSnapshot& lists, const std::filesystem::path& folder,
                          const ExportServices& services) {
  // Null messages, and those whose picture is absent or not remote, are passed over. The result is
  // the folder's own count of what it could not provide.
  PictureFolder pictures(folder.string());
  for (const ResultList* list : message_lists()) {
    for (const MessagePtr& m : *list->messages_in(lists)) {
      if (m && m->images && is_remote_picture(*m->images)) {
        pictures.ensure(*m->images, services);
      }
    }
  }
  return pictures.missing();
}

// Every person the pages show gets "avatars/{uin}.jpg" once: from where avatars are kept,
// else from the avatar service. An avatar already on disk is never fetched again.
void save_avatars(const SiteInput& input, const std::filesystem::path& account,
                  const ExportServices& services, const StoredAvatars& stored_avatars) {
  // A set, because the same person can turn up as author, ranked person and guest; each uin is
  // then looked up once.
  std::set<std::string> uins{input.account.uin};
  for (const SitePerson& p : input.people) uins.insert(p.uin);
  for (const RankedPerson& r : input.ranking) uins.insert(r.person.uin);
  if (input.owner.posts) {
    for (const sources::Post& post : *input.owner.posts) uins.insert(post.uin);
  }
  if (input.owner.guestbook) {
    for (const sources::GuestbookMessage& m : *input.owner.guestbook) uins.insert(m.uin);
  }
  const std::filesystem::path folder = make_private_subfolder(account, account_files::avatars);
  for (const std::string& uin : uins) {
    const std::string file = avatar_file_for(uin);
    // An empty name means there is no avatar file for this uin, so there is nothing to look for or
    // save.
    if (file.empty() || std::filesystem::exists(account / file)) continue;
    // Asked before each avatar that is not on disk. Stopping here keeps those already saved, and
    // the caller goes on to write the pages.
    if (services.cancelled()) return;
    if (stored_avatars) {
      // Empty stored bytes count as no avatar and fall through to the service, so no empty file is
      // left to pass for a saved one on the next run.
      if (const auto bytes = stored_avatars(uin); bytes && !bytes->empty()) {
        write_file_atomically(account / file, *bytes);
        continue;
      }
    }
    save_image(services, services.endpoints.avatar_url(uin), folder.string(), uin);
  }
}

}  // namespace

ExportResult write_site_export(const StateSnapshot& lists, const std::string& save_path,
                               const ExportServices& services, const StoredAvatars& stored_avatars,
                               const sources::SourceLists& owner_lists) {
  // An empty path would turn the account's subfolders into paths relative to the working
  // directory, so it is refused before anything is created.
  if (save_path.empty()) {
    ExportResult refused;
    refused.failure = ExportResult::Failure::no_output_folder;
    return refused;
  }
  ExportResult result;
  try {
    const std::filesystem::path account{save_path};
    const SiteInput input = site_input_from(lists, owner_lists);
    if (services.http != nullptr) {
      // Assigned here and added to below, so the feed's pictures must be counted before the
      // posts'. Without a client the count keeps its initial value.
      result.pictures_missing =
          save_pictures(lists, make_private_subfolder(account, account_files::pictures), services);
      // Also when the site is the only export asked for: the lists' own files may not have
      // saved them.
      if (input.owner.posts) {
        ExportTarget target;
        target.save_path = save_path;
        result.pictures_missing += save_post_pictures(*input.owner.posts, target, services);
      }
    }
    // Outside the check for a client, since stored avatars can be written without one.
    save_avatars(input, account, services, stored_avatars);
    const SiteWriteReport report = write_site(input, account);
    // The index page is named even when it was among the unchanged pages.
    result.files.push_back((site_folder(account) / "index.html").string());
    result.site_written = report.written.size();
    result.site_unchanged = report.unchanged;
  } catch (const std::exception& e) {
    // The partly filled result is dropped for a failed one, but files saved before the exception
    // stay on disk.
    return failed_export(std::nullopt, e.what());
  }
  return result;
}

void export_site(const StateSnapshot& lists, const std::string& save_path,
                 const ExportServices& services, const StoredAvatars& stored_avatars,
                 const sources::SourceLists& owner_lists) {
  report_export(write_site_export(lists, save_path, services, stored_avatars, owner_lists),
                services.status);
}

}  // namespace loomhaven::site
