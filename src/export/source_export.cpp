/*
 * Writes the posts and the guestbook as files by picking the writer for each format and running
 * the formats one after another. Both lists go through write_each, which tells the steps, takes
 * the write turn for each file and passes the result on. For the posts, the first step also
 * downloads the pictures and then lists the folder, and every format reads that same listing. The
 * picture turn is released before the first write turn is taken, so the two are not held together
 * here.
 */
#include "export/source_export.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "export/source_html.h"
#include "export/source_json.h"
#include "export/source_markdown.h"
#include "export/source_workbook.h"
#include "sources/source_page.h"

namespace loomhaven {

ExportResult export_posts(ExportFormat format, const std::vector<sources::Post>& posts,
                          const ExportTarget& target, const SavedPostPictures& saved) {
  switch (format) {
    case ExportFormat::json:
      return export_posts_json(posts, target, saved);
    case ExportFormat::excel:
      return export_posts_workbook(posts, target, saved);
    case ExportFormat::markdown:
      return export_posts_markdown(posts, target, saved);
    case ExportFormat::html:
      return export_posts_html(posts, target, saved);
  }
  // Reached only by a value outside the four cases, which becomes a failed result instead of an
  // exception.
  return failed_export(format, "未知的导出格式");
}

ExportResult export_guestbook(ExportFormat format,
                              const std::vector<sources::GuestbookMessage>& messages,
                              const ExportTarget& target) {
  switch (format) {
    case ExportFormat::json:
      return export_guestbook_json(messages, target);
    case ExportFormat::excel:
      return export_guestbook_workbook(messages, target);
    case ExportFormat::markdown:
      return export_guestbook_markdown(messages, target);
    case ExportFormat::html:
      return export_guestbook_html(messages, target);
  }
  return failed_export(format, "未知的导出格式");
}

std::vector<ExportFormat> source_formats(const std::vector<ExportFormat>& wanted) {
  // Starting from the full list and removing what was not asked for gives the fixed order and
  // drops repeats: asking for HTML, JSON and HTML again adds no second HTML file.
  std::vector<ExportFormat> formats = every_export_format();
  std::erase_if(formats, [&wanted](ExportFormat f) {
    return std::find(wanted.begin(), wanted.end(), f) == wanted.end();
  });
  return formats;
}

namespace {

ExportTarget target_for(const StateSnapshot& snapshot, sources::SourceKey key) {
  return export_target(snapshot, std::string{sources::list_source(key).title});
}

// Saves the posts' pictures in the picture turn. A picture folder that cannot be made is
// reported; every picture then counts as missing, and the files are written all the same.
void save_pictures_in_turn(const std::vector<sources::Post>& posts, const ExportTarget& target,
                           const ExportServices& services, const ListExportSteps& steps) {
  // The listener is set on a copy, so the caller's services keep their own. Without a pictures
  // step the copy still carries whatever listener the services had.
  ExportServices with_progress = services;
  if (steps.pictures) {
    // The references stay valid because the copy that holds this listener ends with this function.
    with_progress.progress = [&steps, &target](const PictureProgress& p) {
      steps.pictures(target.title, p);
    };
  }
  const auto pictures = take_turn(services.picture_turn);
  try {
    save_post_pictures(posts, target, with_progress);
  } catch (const std::exception& e) {
    // The error stops here, so the caller still goes on to list the folder and write the files.
    services.status.log(e.what(), status::error);
  }
}

// Each format's file in the write turn, told to the steps; `before_first` runs once the
// first step is told, before its file is written and outside the write turn.
template <typename Before, typename Write>
void write_each(const ExportTarget& target, const std::vector<ExportFormat>& formats,
                const ExportServices& services, const ListExportSteps& steps,
                const Before& before_first, const Write& write) {
  bool first = true;
  for (const ExportFormat format : formats) {
    if (steps.starting) steps.starting(target.title, format);
    if (first) before_first();
    ExportResult result;
    {
      // The turn is held for this block only: it is given back before steps.done runs, so a slow
      // listener does not keep other writers waiting.
      const auto writing = take_turn(services.write_turn);
      result = write(format, first);
    }
    first = false;
    if (steps.done) steps.done(result);
  }
}

}  // namespace

void export_source_lists(const sources::SourceLists& lists, const StateSnapshot& snapshot,
                         const std::vector<ExportFormat>& wanted, const ExportServices& services,
                         const ListExportSteps& steps) {
  const std::vector<ExportFormat> formats = source_formats(wanted);
  if (formats.empty()) return;
  if (lists.posts) {
    const auto& posts = *lists.posts;
    const ExportTarget target = target_for(snapshot, sources::SourceKey::posts);
    // The pictures are saved in the first file's step, as the feed's are in its HTML page's;
    // every file then refers to what is on disk.
    std::optional<SavedPostPictures> saved;
    // The early return above ensures at least one format, so the first callback always fills saved
    // before the second one dereferences it.
    write_each(
        target, formats, services, steps,
        [&] {
          save_pictures_in_turn(posts, target, services, steps);
          saved.emplace(target);
        },
        [&](ExportFormat format, bool first) {
          ExportResult result = export_posts(format, posts, target, *saved);
          // The count goes on the first file's result alone; repeating it for each format would
          // report the same pictures several times.
          if (first && result.succeeded()) result.pictures_missing = saved->missing(posts);
          return result;
        });
  }
  if (lists.guestbook) {
    const ExportTarget target = target_for(snapshot, sources::SourceKey::guestbook);
    write_each(
        target, formats, services, steps, [] {},
        [&](ExportFormat format, bool) {
          return export_guestbook(format, *lists.guestbook, target);
        });
  }
}

std::size_t count_source_exports(const sources::SourceLists& lists,
                                 const std::vector<ExportFormat>& wanted) {
  // Uses the same filtered formats as the export itself, so the number matches its steps: two
  // lists in three formats give 6, and one absent list leaves 3.
  const std::size_t lists_there = (lists.posts ? 1 : 0) + (lists.guestbook ? 1 : 0);
  return lists_there * source_formats(wanted).size();
}

}  // namespace loomhaven
