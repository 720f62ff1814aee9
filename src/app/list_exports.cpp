#include "app/list_exports.h"

#include <chrono>

#include "app/status_line.h"
#include "archive/held_lists.h"
#include "archive/source_store.h"
#include "export/picture_progress.h"
#include "export/post_pictures.h"
#include "export/save_image.h"
#include "export/source_export.h"
#include "views/owner_list_page.h"
#include "views/paginated_container.h"

namespace loomhaven {

void ListExports::start(PaginatedContainer& page, ExportFormat format,
                        const std::shared_ptr<LoginScope>& scope) {
  const PaginatedContainer::Records records = page.records();
  // Named for the login at the press, whatever happens to the session meanwhile.
  const ExportTarget target = export_target(*scope->state, page.title().toStdString());
  const bool started = work_.run_then(
      &page,
      [this, scope, records, target, format] {
        ExportServices services = services_for(*scope);
        services.progress = progress_shown(target.title);
        ExportResult result = export_list(format, *records, target, services);
        if (format == ExportFormat::html) show_progress({});
        report_export(result, status_);
        return result;
      },
      [](PaginatedContainer& done, const ExportResult&) { done.export_finished(); }, &scope->cancel,
      WorkLength::lasting);
  if (!started) page.export_finished();
}

void ListExports::start(OwnerListPageModel& page, ExportFormat format,
                        const std::shared_ptr<LoginScope>& scope,
                        std::shared_ptr<ArchiveAccess> archive) {
  const OwnerListPageModel::Rows rows = page.rows();
  const sources::SourceKey key = page.source();
  // Named for the login at the press, whatever happens to the session meanwhile.
  auto snapshot = std::make_shared<const StateSnapshot>(scope->state->snapshot());
  const bool started = work_.run_then(
      &page,
      [this, scope, rows, key, snapshot, format, archive = std::move(archive)] {
        sources::SourceLists lists;
        try {
          if (key == sources::SourceKey::posts) {
            lists.posts = archive->read([&](Archive& a) { return held_posts_at(a, *rows); });
          } else {
            lists.guestbook =
                archive->read([&](Archive& a) { return held_guestbook_at(a, *rows); });
          }
        } catch (const std::exception& e) {
          status_.log(std::string{"导出失败: "} + e.what(), status::error);
          return false;
        }
        ExportServices services = services_for(*scope);
        services.progress = progress_shown(std::string{sources::list_source(key).title});
        ListExportSteps steps;
        steps.done = [this](const ExportResult& result) { report_export(result, status_); };
        export_source_lists(lists, *snapshot, {format}, services, steps);
        show_progress({});
        return true;
      },
      [](OwnerListPageModel& done, bool) { done.export_finished(); }, &scope->cancel,
      WorkLength::lasting);
  if (!started) page.export_finished();
}

namespace {

// The background save after a harvest tells its count on the progress line and what it
// could not save once at the end, not each of thousands of pictures on the status line.
class QuietStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

}  // namespace

void ListExports::save_post_pictures(const std::shared_ptr<LoginScope>& scope) {
  if (scope->browsing_archive()) return;  // nothing is fetched without a login
  const ExportTarget target = export_target(
      *scope->state, std::string{sources::list_source(sources::SourceKey::posts).title});
  work_.run(
      [this, scope, target] {
        std::vector<sources::Post> posts;
        try {
          posts = scope->owner_archive()->read([](Archive& archive) {
            return SourceStore(archive, 0).walked(sources::SourceKey::posts)
                       ? all_held_posts(archive)
                       : std::vector<sources::Post>{};
          });
        } catch (const std::exception&) {
          return;  // no archive: nothing to save
        }
        if (posts.empty()) return;
        QuietStatus quiet;
        ExportServices services = services_for(*scope, quiet);
        services.progress = progress_shown(target.title);
        const auto pictures = take_turn(services.picture_turn);
        try {
          const std::size_t missing = loomhaven::save_post_pictures(posts, target, services);
          if (missing > 0) {
            status_.log(target.title + "的图片有 " + std::to_string(missing) +
                            " 张未能保存，下次获取后会再试",
                        status::warning);
          }
        } catch (const std::exception& e) {
          status_.log(e.what(), status::error);
        }
        show_progress({});
      },
      &scope->cancel, WorkLength::lasting);
}

PictureProgressListener ListExports::progress_shown(const std::string& title) {
  const auto began = std::chrono::steady_clock::now();
  // A report a second at most: a large account has thousands of pictures.
  auto gate = std::make_shared<ProgressGate>(std::chrono::seconds(1));
  return [this, gate, began, title](const PictureProgress& p) {
    const auto now = std::chrono::steady_clock::now();
    if (!gate->pass(p, now)) return;
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(now - began);
    show_progress(picture_progress_text(title, p, spent));
  };
}

void ListExports::save_picture(const std::string& url, const std::string& name,
                               const std::shared_ptr<LoginScope>& scope) {
  work_.run([this, scope, url,
             name] { save_image(services_for(*scope), url, scope->state->output_folder(), name); },
            &scope->cancel);
}

ExportServices ListExports::services_for(LoginScope& scope) { return services_for(scope, status_); }

ExportServices ListExports::services_for(LoginScope& scope, StatusSink& status) {
  ExportServices services{&scope.http(services_.http), services_.endpoints, status, &scope.cancel};
  services.write_turn = &write_turn_;
  services.picture_turn = &picture_turn_;
  return services;
}

void ListExports::show_progress(const std::string& text) {
  // Captures the line's address and not this object, so the queued call needs only the status line
  // alive.
  work_.post([line = &line_, text = QString::fromStdString(text)] { line->show_progress(text); });
}

}  // namespace loomhaven
