// One list written in one format: the single entry that the window's export menu, the
// command-line exporter and any later export of everything go through.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/picture_progress.h"
#include "model/endpoints.h"
#include "model/export_format.h"
#include "model/result_lists.h"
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
  // The turns exports take where several may run at once (the window): every file is
  // written holding `write_turn`, one after another; an HTML page's pictures are fetched
  // holding `picture_turn` only, so that a slow picture never holds up another export.
  // None: no turns to take.
  std::mutex* write_turn = nullptr;
  std::mutex* picture_turn = nullptr;
};

// Holds `turn` while the lock lives, when there is one (see ExportServices).
std::unique_lock<std::mutex> take_turn(std::mutex* turn);

// Never throws; the result says what was written.
ExportResult export_list(ExportFormat format, const std::vector<ListRecord>& records,
                         const ExportTarget& target, const ExportServices& services);

// Each step of export_every_list: `starting` before a file is written, `done` with what
// writing it did, `pictures` how far the pictures of a list's HTML page are. Any may be
// empty.
struct ListExportSteps {
  std::function<void(const ResultList& list, ExportFormat format)> starting;
  std::function<void(const ExportResult& result)> done;
  std::function<void(const ResultList& list, const PictureProgress& progress)> pictures;
};

// Every list of the snapshot, in the table's order, in each format of `wanted` that the
// list's page offers, named for the snapshot's login and written to its folder: a logout
// while it runs changes nothing of what is written. Never throws.
void export_every_list(const StateSnapshot& snapshot, const std::vector<ExportFormat>& wanted,
                       const ExportServices& services, const ListExportSteps& steps);
// How many files export_every_list writes for these lists.
std::size_t count_list_exports(const Lists& lists, const std::vector<ExportFormat>& wanted);

}  // namespace loomhaven
