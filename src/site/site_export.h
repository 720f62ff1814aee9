// The offline site as an export: the pictures and avatars the pages show are saved into
// the account's folder when they are not there yet, then "{save_path}/site" is written
// from the post-processed lists, and the outcome is reported like every export's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/endpoints.h"
#include "model/session_state.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven::site {

struct SiteSources {
  // Where missing pictures and avatars are fetched from; none: offline, nothing is
  // requested and what is not on disk is shown as missing.
  HttpClient* http = nullptr;
  // An avatar kept elsewhere (the archive), by account number; asked before the network.
  std::function<std::optional<std::string>(std::string_view uin)> stored_avatar;
};

// What writing the site did: its index page and how many files changed, the pictures
// that are still not on disk, or why nothing was written.
struct SiteExportResult {
  enum class Failure { none, no_output_folder, failed };

  std::string index;  // "{save_path}/site/index.html"
  std::size_t written = 0;
  std::size_t unchanged = 0;
  std::size_t pictures_missing = 0;
  Failure failure = Failure::none;
  std::string error;

  bool succeeded() const { return failure == Failure::none; }
};

// Never throws. A raised cancellation stops the downloads; the pages are still written
// from what is on disk. Each picture saved on the way is reported on `status`.
SiteExportResult write_site_export(const StateSnapshot& lists, const std::string& save_path,
                                   const Endpoints& endpoints, const SiteSources& sources,
                                   StatusSink& status, const Cancellation* cancel = nullptr);

// "导出成功 请查看 {save_path}/site/index.html" with what was written, and the pictures
// missing; or "导出失败 {error}"; or the refusal without an output folder.
void report_site_export(const SiteExportResult& result, StatusSink& status);

// Writes the site and reports it.
void export_site(const StateSnapshot& lists, const std::string& save_path,
                 const Endpoints& endpoints, const SiteSources& sources, StatusSink& status,
                 const Cancellation* cancel = nullptr);

}  // namespace loomhaven::site
