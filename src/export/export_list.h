// One list written in one format: the single entry that the window's export menu, the
// command-line exporter and any later export of everything go through.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/export_services.h"
#include "model/export_format.h"
#include "model/result_lists.h"

namespace loomhaven {

// Never throws; the result says what was written.
ExportResult export_list(ExportFormat format, const std::vector<ListRecord>& records,
                         const ExportTarget& target, const ExportServices& services);

// Each step of export_every_list and of the owner's other lists' exports: `starting`
// before a file is written, `done` with what writing it did, `pictures` how far the
// pictures of a list are; each names the list by its title. Any may be empty.
struct ListExportSteps {
  std::function<void(std::string_view title, ExportFormat format)> starting;
  std::function<void(const ExportResult& result)> done;
  std::function<void(std::string_view title, const PictureProgress& progress)> pictures;
};

// Every list of the snapshot, in the table's order, in each format of `wanted` that the
// list's page offers, named for the snapshot's login and written to its folder: a logout
// while it runs changes nothing of what is written. Never throws.
void export_every_list(const StateSnapshot& snapshot, const std::vector<ExportFormat>& wanted,
                       const ExportServices& services, const ListExportSteps& steps);
// How many files export_every_list writes for these lists.
std::size_t count_list_exports(const Lists& lists, const std::vector<ExportFormat>& wanted);

}  // namespace loomhaven
