#include "account/export_all.h"

#include <algorithm>

#include "export/picture_folder.h"

namespace loomhaven {

ExportAllResult export_all(const StateSnapshot& lists, const ExportAllPlan& plan,
                           const ExportServices& services,
                           const site::StoredAvatars& stored_avatars,
                           const ExportAllFollowers& followers) {
  ExportAllResult result;
  result.folder = lists.save_path;
  ExportAllStep step;
  // Every list file, and the site.
  step.total = count_list_exports(lists, plan.formats) + (plan.site ? 1 : 0);
  const auto tell = [&](std::string label) {
    ++step.number;
    step.label = std::move(label);
    if (followers.step) followers.step(step);
  };

  ListExportSteps steps;
  steps.starting = [&](const ResultList& list, ExportFormat format) {
    tell(std::string{list.title} + " " + std::string{format_info(format).name});
  };
  const auto add = [&result, &followers](const ExportResult& done) {
    if (!done.succeeded()) result.failures.push_back(done.failure_text());
    result.files.insert(result.files.end(), done.files.begin(), done.files.end());
    result.pictures_missing = std::max(result.pictures_missing, done.pictures_missing);
    if (followers.done) followers.done(done);
  };
  steps.done = add;
  steps.pictures = followers.pictures;
  export_every_list(lists, plan.formats, services, steps);
  if (!plan.site) return result;

  tell("离线网站");
  // The site's pictures and pages in the write turn: the picture folder is the one the
  // HTML pages' pictures go to.
  auto writing = take_turn(services.write_turn);
  const ExportResult site = site::write_site_export(lists, result.folder, services, stored_avatars);
  if (writing.owns_lock()) writing.unlock();
  add(site);
  return result;
}

std::string export_all_text(const ExportAllResult& result) {
  const std::string count = std::to_string(result.files.size());
  std::string text = result.succeeded() ? "全部导出完成：" + count + " 个文件"
                                        : "全部导出结束：" + count + " 个文件已写入，" +
                                              std::to_string(result.failures.size()) + " 项失败（" +
                                              result.failures.front() + "）";
  if (!result.folder.empty()) text += "，请查看 " + result.folder;
  if (result.pictures_missing > 0) text += "；" + missing_pictures_text(result.pictures_missing);
  return text;
}

void report_export_all(const ExportAllResult& result, StatusSink& status) {
  const bool clean = result.succeeded() && result.pictures_missing == 0;
  status.log(export_all_text(result), clean ? status::success : status::error);
}

}  // namespace loomhaven
