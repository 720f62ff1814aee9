// After the harvest: every list in every format asked for, and the summary printed.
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

// Writes every list in each asked-for format that its list view would offer.
// The services' cancellation ends the picture downloads of the HTML pages (the pages are
// still written); `pictures` is told how far they are, with the title of the list whose
// pictures they are.
using ListPictureProgress =
    std::function<void(std::string_view title, const PictureProgress& progress)>;
void export_lists(const SessionState& state, const std::vector<ExportFormat>& formats,
                  const ExportServices& services, const ListPictureProgress& pictures = {});

// The offline site of the account from the post-processed lists, with the avatars the
// archive keeps (when there is one); pictures and avatars not on disk yet are fetched
// through the services' client when there is one.
void export_account_site(const SessionState& state, Archive* archive,
                         const ExportServices& services);

// The counts of each list, the earliest post and the ranking, as plain text.
std::string summary_text(const StateSnapshot& snapshot, const Endpoints& endpoints);

}  // namespace loomhaven::cli
