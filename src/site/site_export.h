// The offline site as an export: the pictures and avatars the pages show are saved into
// the account's folder when they are not there yet (the posts' pictures as their own exports
// save them), then "{save_path}/site" is written from the post-processed lists and the
// owner's lists beside them, and the outcome is reported like every export's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_result.h"
#include "export/export_services.h"
#include "model/session_state.h"
#include "sources/source_lists.h"

namespace loomhaven::site {

// An avatar kept elsewhere (the archive), by account number; asked before the network.
using StoredAvatars = std::function<std::optional<std::string>(std::string_view uin)>;

// Never throws. The pictures and avatars missing from the account's folder are fetched
// through the services' client; without one nothing is requested, and what is not on disk
// is shown as missing (and not counted). A raised cancellation stops the downloads; the
// pages are still written from what is on disk. Each picture saved on the way is reported,
// and the services' progress follows the posts' pictures. `owner_lists` are the owner's
// lists beside the feed (held_source_lists); those absent are not shown. The result names
// the index page "{save_path}/site/index.html" and counts the pictures of the feed and of
// the posts that are missing.
ExportResult write_site_export(const StateSnapshot& lists, const std::string& save_path,
                               const ExportServices& services,
                               const StoredAvatars& stored_avatars = {},
                               const sources::SourceLists& owner_lists = {});

// Writes the site and reports it as every export is reported.
void export_site(const StateSnapshot& lists, const std::string& save_path,
                 const ExportServices& services, const StoredAvatars& stored_avatars = {},
                 const sources::SourceLists& owner_lists = {});

}  // namespace loomhaven::site
