// One list written in one format: the single entry that the window's export menu, the
// command-line exporter and any later export of everything go through.
#pragma once

#include <vector>

#include "export/export_format.h"
#include "export/export_records.h"
#include "export/export_result.h"
#include "export/picture_progress.h"
#include "model/endpoints.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

// What the HTML page needs beyond the records: its pictures are downloaded (each saved
// picture is reported on `status` as it happens, and `progress` is told how far they
// are) until `cancel` is raised.
struct ExportServices {
  HttpClient& http;
  const Endpoints& endpoints;
  StatusSink& status;
  const Cancellation* cancel = nullptr;
  PictureProgressListener progress = {};
};

// Never throws; the result says what was written.
ExportResult export_list(ExportFormat format, const std::vector<ExportRecord>& records,
                         const ExportTarget& target, const ExportServices& services);

}  // namespace loomhaven
