// Everything a session holds, written in one go: every list in every format asked for that
// its page offers, then the owner's lists beside the feed that the archive holds, then the
// offline site. Both front ends write through it: the window's
// "全部导出" on a worker thread, telling each step on the status line as it starts and
// reporting once at the end; loomhaven-cli after a harvest or offline, reporting each
// export as it ends and counting the pictures on its progress line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_list.h"
#include "model/export_format.h"
#include "model/session_state.h"
#include "site/site_export.h"
#include "sources/source_lists.h"

namespace loomhaven {

// The step about to be written: the n-th of `total`, and what it is ("说说列表 JSON",
// "全部说说 HTML").
struct ExportAllStep {
  std::size_t number = 0;
  std::size_t total = 0;
  std::string label;
};

// What to write: the lists in these formats, then the site when asked. "全部导出" writes
// every format and the site; the command line what --formats names.
struct ExportAllPlan {
  std::vector<ExportFormat> formats = every_export_format();
  bool site = true;
};

// Who follows the writing; each may be empty.
struct ExportAllFollowers {
  // Each step as it starts.
  std::function<void(const ExportAllStep&)> step = {};
  // Each export (a list in one format, or the site) as it ends.
  std::function<void(const ExportResult&)> done = {};
  // The pictures of a list as they come, with the list's title: those of a feed list's HTML
  // page, and the posts' pictures.
  std::function<void(std::string_view title, const PictureProgress&)> pictures = {};
};

struct ExportAllResult {
  // The account's folder, where everything went; empty when there was none.
  std::string folder;
  // Every file of the lists written, and the site's index page when it was written.
  std::vector<std::string> files;
  // The failures' own texts, one per export that wrote nothing.
  std::vector<std::string> failures;
  // The pictures that could not be saved: the most any one export of the feed's lists
  // could not save (they share one picture folder and the feed's pictures) and the posts'
  // pictures that could not be saved, or what the site could not save of both when that
  // is more.
  std::size_t pictures_missing = 0;

  bool succeeded() const { return failures.empty(); }
};

// Never throws. Everything is written from `lists`, a snapshot the caller takes before it
// starts, so that a logout meanwhile (which empties the session's lists and forgets its
// login) changes nothing of what is written. `owner_lists` are the owner's lists beside the
// feed, which the caller reads from the account's archive (held_source_lists): each one
// there is written in the plan's formats after the feed's lists and shown by the site (whose
// posts' pictures the followers' `pictures` follows), and one that is absent (an archive of
// an earlier version, or none) writes nothing. A raised `services.cancel`
// stops the picture downloads; the files are still written from what is on disk.
ExportAllResult export_all(const StateSnapshot& lists, const sources::SourceLists& owner_lists,
                           const ExportAllPlan& plan, const ExportServices& services,
                           const site::StoredAvatars& stored_avatars,
                           const ExportAllFollowers& followers);

// The one report at the end, one line: "全部导出完成：{n} 个文件，请查看 {folder}" at
// SUCCESS; with failures "全部导出结束：{n} 个文件已写入，{m} 项失败（{first failure}），
// 请查看 {folder}"; pictures that could not be saved are added after "；". Anything but a
// clean run is reported at ERROR.
void report_export_all(const ExportAllResult& result, StatusSink& status);
// The words of that report.
std::string export_all_text(const ExportAllResult& result);

}  // namespace loomhaven
