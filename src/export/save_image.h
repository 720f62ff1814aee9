// Downloading one remote picture into a folder under a cleaned file name: the image
// action menu's "保存图片" and the HTML export's picture folder.
#pragma once

#include <string>
#include <string_view>

#include "export/export_services.h"

namespace loomhaven {

// Each of < > : " / \ | ? * becomes one "_"; nothing else changes.
std::string clean_file_name(std::string_view file_name);

// Saves the picture at `url` as "{path2save}/{cleaned file_name}.jpg", body unchanged,
// through the services' client and until their cancellation. Reports the saved file at
// INFO, a failed request or file at ERROR (its own text), and nothing for a status other
// than 200. `path2save` must exist; an empty one means the output folder was never made,
// and nothing is requested, as without a client. Returns whether the file was saved, for
// callers that count what is missing; the user learns it from the reports.
bool save_image(const ExportServices& services, std::string_view url, std::string_view path2save,
                std::string_view file_name);

}  // namespace loomhaven
