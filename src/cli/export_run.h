// After the harvest or offline: every list in every format asked for and the site when
// asked, through the export of everything that the window's "全部导出" uses too; and the
// summary printed.
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "cli/cli_args.h"
#include "export/export_services.h"
#include "model/endpoints.h"
#include "model/export_format.h"
#include "model/session_state.h"

namespace loomhaven::cli {

// Writes every list in each of `options.formats` that its list view would offer, then the
// owner's posts and guestbook that the archive holds (when there is one, and the lists were
// walked) in those formats, then the offline site when `options.site` asks for it (with the
// avatars the archive keeps, when there is one), reporting each export as it ends. The services'
// cancellation ends the picture downloads (the pages are still written); `pictures` is told how far
// the pictures of a list are (a feed list's HTML page's, the posts'), with the list's title.
using ListPictureProgress =
    std::function<void(std::string_view title, const PictureProgress& progress)>;
void export_asked(const SessionState& state, const Options& options, Archive* archive,
                  const ExportServices& services, const ListPictureProgress& pictures = {});

// The counts of each list, the earliest post and the ranking, as plain text.
std::string summary_text(const StateSnapshot& snapshot, const Endpoints& endpoints);

}  // namespace loomhaven::cli
