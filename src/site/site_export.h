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

// The avatar folder inside an account folder: "avatars".
inline constexpr std::string_view avatar_folder_name = "avatars";

// Reports "导出成功 请查看 {save_path}/site/index.html" with what was written, or
// "导出失败 {error}". Never throws. A raised cancellation stops the downloads; the pages
// are still written from what is on disk.
void export_site(const StateSnapshot& lists, const std::string& save_path,
                 const Endpoints& endpoints, const SiteSources& sources, StatusSink& status,
                 const Cancellation* cancel = nullptr);

}  // namespace loomhaven::site
