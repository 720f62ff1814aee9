// The HTML export: a page of cards beside a folder "images" holding the list's post
// pictures, each downloaded once and named by the digest of its address.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/export_services.h"
#include "model/endpoints.h"

namespace loomhaven {

// How the page refers to a picture in the picture folder.
std::string picture_reference(std::string_view address, std::string_view separator);

// Saves the messages' remote pictures that are not in the picture folder yet, one after
// another (each saved picture is reported as it happens, and the services' progress is told
// how far they are). A picture that fails, is refused or is given up at its time or size
// limit stays missing, so the next export tries it again; a raised cancellation leaves the
// rest missing. Returns how many distinct pictures are missing; nothing is fetched without
// an output folder. Throws when the picture folder cannot be made.
std::size_t save_missing_pictures(const std::vector<ListRecord>& records,
                                  const ExportTarget& target, const ExportServices& services);

// Writes "{uin}_{title}_data.html", every remote picture referred to by its file in the
// picture folder; `missing` pictures are counted in the result. Never throws.
ExportResult write_html_export(const std::vector<ListRecord>& records, const ExportTarget& target,
                               const Endpoints& endpoints, std::size_t missing);

// Both steps: the pictures, then the page. People in the list are skipped. The live
// records are never changed. A raised cancellation stops further downloads; the page is
// still written. Never throws.
ExportResult export_html(const std::vector<ListRecord>& records, const ExportTarget& target,
                         const ExportServices& services);

}  // namespace loomhaven
