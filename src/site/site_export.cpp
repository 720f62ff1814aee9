#include "site/site_export.h"

#include <exception>
#include <filesystem>
#include <set>

#include "export/atomic_file.h"
#include "export/export_records.h"
#include "export/picture_folder.h"
#include "export/private_files.h"
#include "export/save_image.h"
#include "model/account_files.h"
#include "site/lists_to_site.h"
#include "site/site_writer.h"

namespace loomhaven::site {

namespace {

// Each remote picture of the lists, saved once into the shared picture folder.
std::size_t save_pictures(const StateSnapshot& lists, const std::filesystem::path& folder,
                          HttpClient& http, StatusSink& status, const Cancellation* cancel) {
  PictureFolder pictures(folder.string());
  for (const auto* list : {&lists.user_says, &lists.leaves, &lists.forward, &lists.other}) {
    for (const MessagePtr& m : *list) {
      if (m && m->images && is_remote_picture(*m->images)) {
        pictures.ensure(*m->images, http, status, cancel);
      }
    }
  }
  return pictures.missing();
}

// Every person the pages show gets "avatars/{uin}.jpg" once: from where avatars are kept,
// else from the avatar service. An avatar already on disk is never fetched again.
void save_avatars(const SiteInput& input, const std::filesystem::path& account,
                  const Endpoints& endpoints, const SiteSources& sources, StatusSink& status,
                  const Cancellation* cancel) {
  std::set<std::string> uins{input.account.uin};
  for (const SitePerson& p : input.people) uins.insert(p.uin);
  for (const RankedPerson& r : input.ranking) uins.insert(r.person.uin);
  const std::filesystem::path folder = make_private_subfolder(account, account_files::avatars);
  for (const std::string& uin : uins) {
    const std::string file = avatar_file_for(uin);
    if (file.empty() || std::filesystem::exists(account / file)) continue;
    if (cancel != nullptr && cancel->cancelled()) return;
    if (sources.stored_avatar) {
      if (const auto bytes = sources.stored_avatar(uin); bytes && !bytes->empty()) {
        write_file_atomically(account / file, *bytes);
        continue;
      }
    }
    if (sources.http != nullptr) {
      save_image(*sources.http, status, endpoints.avatar_url(uin), folder.string(), uin, cancel);
    }
  }
}

}  // namespace

SiteExportResult write_site_export(const StateSnapshot& lists, const std::string& save_path,
                                   const Endpoints& endpoints, const SiteSources& sources,
                                   StatusSink& status, const Cancellation* cancel) {
  SiteExportResult result;
  if (save_path.empty()) {
    result.failure = SiteExportResult::Failure::no_output_folder;
    return result;
  }
  try {
    const std::filesystem::path account{save_path};
    const SiteInput input = site_input_from(lists);
    if (sources.http != nullptr) {
      result.pictures_missing =
          save_pictures(lists, make_private_subfolder(account, account_files::pictures),
                        *sources.http, status, cancel);
    }
    save_avatars(input, account, endpoints, sources, status, cancel);
    const SiteWriteReport report = write_site(input, account);
    result.index = (site_folder(account) / "index.html").string();
    result.written = report.written.size();
    result.unchanged = report.unchanged;
  } catch (const std::exception& e) {
    result.failure = SiteExportResult::Failure::failed;
    result.error = e.what();
  }
  return result;
}

void report_site_export(const SiteExportResult& result, StatusSink& status) {
  switch (result.failure) {
    case SiteExportResult::Failure::none:
      status.log("导出成功 请查看 " + result.index, status::success);
      status.log("网站已写入：更新 " + std::to_string(result.written) + " 个文件，" +
                 std::to_string(result.unchanged) + " 个未变");
      if (result.pictures_missing > 0) {
        status.log(missing_pictures_text(result.pictures_missing), status::error);
      }
      return;
    case SiteExportResult::Failure::no_output_folder:
      status.log(no_output_folder_text, status::error);
      return;
    case SiteExportResult::Failure::failed:
      status.log("导出失败 " + result.error, status::error);
      return;
  }
}

void export_site(const StateSnapshot& lists, const std::string& save_path,
                 const Endpoints& endpoints, const SiteSources& sources, StatusSink& status,
                 const Cancellation* cancel) {
  report_site_export(write_site_export(lists, save_path, endpoints, sources, status, cancel),
                     status);
}

}  // namespace loomhaven::site
