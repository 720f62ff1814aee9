// The HTML export: a page of cards beside a folder "images" holding the list's post
// pictures, each downloaded once and named by the digest of its address.
#pragma once

#include <string>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "model/endpoints.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

// The file name of a picture in the picture folder, and how the page refers to it.
std::string picture_file_name(std::string_view address);
std::string picture_reference(std::string_view address, std::string_view separator);

// Saves the messages' pictures that are not on disk yet (each saved picture is reported
// on `status` as it happens), then writes "{uin}_{title}_data.html". People in the list
// are skipped. The live records are never changed. A raised cancellation stops further
// downloads; the page is still written. Never throws.
ExportResult export_html(const std::vector<ExportRecord>& records, const ExportTarget& target,
                         HttpClient& http, const Endpoints& endpoints, StatusSink& status,
                         const Cancellation* cancel = nullptr);

}  // namespace loomhaven
