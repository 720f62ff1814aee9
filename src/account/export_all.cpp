#include "account/export_all.h"

#include <algorithm>

#include "export/picture_folder.h"
#include "export/source_export.h"
#include "sources/source_page.h"

namespace loomhaven {

ExportAllResult export_all(const StateSnapshot& lists, const sources::SourceLists& owner_lists,
                           const ExportAllPlan& plan, const ExportServices& services,
                           const site::StoredAvatars& stored_avatars,
                           const ExportAllFollowers& followers) {
  ExportAllResult result;
  result.folder = lists.save_path;
  ExportAllStep step;
  // Every list file, the owner's other lists' files, and the site.
  step.total = count_list_exports(lists, plan.formats) +
               count_source_exports(owner_lists, plan.formats) + (plan.site ? 1 : 0);
  const auto tell = [&](std::string label) {
    ++step.number;
    step.label = std::move(label);
    if (followers.step) followers.step(step);
  };

  ListExportSteps steps;
  steps.starting = [&](std::string_view title, ExportFormat format) {
    tell(std::string{title} + " " + std::string{format_info(format).name});
  };
  const auto record = [&result, &followers](const ExportResult& done) {
    if (!done.succeeded()) result.failures.push_back(done.failure_text());
    result.files.insert(result.files.end(), done.files.begin(), done.files.end());
    if (followers.done) followers.done(done);
  };
  // The feed's pages and the site miss the same pictures of one folder: the most any of them
  // missed. The posts' pictures are others, counted once with the posts' first file; the
  // site, which tries both again, misses at most what they missed together.
  std::size_t feed_missing = 0;
  std::size_t posts_missing = 0;
  std::size_t site_missing = 0;
  steps.done = [&](const ExportResult& done) {
    record(done);
    feed_missing = std::max(feed_missing, done.pictures_missing);
  };
  steps.pictures = followers.pictures;
  export_every_list(lists, plan.formats, services, steps);
  ListExportSteps owner_steps = steps;
  owner_steps.done = [&](const ExportResult& done) {
    record(done);
    posts_missing += done.pictures_missing;
  };
  export_source_lists(owner_lists, lists, plan.formats, services, owner_steps);
  if (plan.site) {
    tell("离线网站");
    // The site's pictures and pages in the write turn: the picture folder is the one the
    // HTML pages' pictures go to.
    auto writing = take_turn(services.write_turn);
    ExportServices site_services = services;
    if (followers.pictures) {
      // The pictures the site saves with a progress of their own are the posts'.
      site_services.progress = [&followers](const PictureProgress& p) {
        followers.pictures(sources::list_source(sources::SourceKey::posts).title, p);
      };
    }
    const ExportResult site =
        site::write_site_export(lists, result.folder, site_services, stored_avatars, owner_lists);
    if (writing.owns_lock()) writing.unlock();
    record(site);
    site_missing = site.pictures_missing;
  }
  result.pictures_missing = std::max(feed_missing + posts_missing, site_missing);
  return result;
}

std::string export_all_text(const ExportAllResult& result) {
  const std::string count = std::to_string(result.files.size());
  // `failures.front()` is reached only when `succeeded()` is false, which means the list has an
  // entry.
  std::string text = result.succeeded() ? "全部导出完成：" + count + " 个文件"
                                        : "全部导出结束：" + count + " 个文件已写入，" +
                                              std::to_string(result.failures.size()) + " 项失败（" +
                                              result.failures.front() + "）";
  if (!result.folder.empty()) text += "，请查看 " + result.folder;
  if (result.pictures_missing > 0) text += "；" + missing_pictures_text(result.pictures_missing);
  return text;
}

void report_export_all(const ExportAllResult& result, StatusSink& status) {
  // Missing pictures alone turn the report to ERROR, though its text still begins as a completed
  // export.
  const bool clean = result.succeeded() && result.pictures_missing == 0;
  status.log(export_all_text(result), clean ? status::success : status::error);
}

}  // namespace loomhaven
