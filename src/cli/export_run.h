// After the harvest: every list in every format asked for, and the summary printed.
#pragma once

#include <cstdio>
#include <vector>

#include "cli/cli_args.h"
#include "model/endpoints.h"
#include "model/session_state.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven::cli {

// Writes the five lists as the application's list views would: JSON, workbook and
// Markdown for every list, the HTML page for a message list that is not empty.
// `cancel` ends the picture downloads of the HTML pages (the pages are still written).
void export_lists(const SessionState& state, const std::vector<Format>& formats, HttpClient& http,
                  const Endpoints& endpoints, StatusSink& status, const Cancellation* cancel);

// The counts of each list, the earliest post and the ranking, as plain text.
std::string summary_text(const StateSnapshot& snapshot, const Endpoints& endpoints);

}  // namespace loomhaven::cli
