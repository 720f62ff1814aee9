// Downloading one remote picture into a folder under a cleaned file name: the image
// action menu's "保存图片", the HTML export's picture folder and the posts' pictures.
#pragma once

#include <span>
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

// The same for one picture offered at several addresses (the sizes of a post's picture,
// best first): the first that answers 200 is saved under the one name, each request going
// out only when the one before failed or was refused. Only when none is saved is the last
// failed request's text reported; a file that cannot be written ends the tries at once. A
// raised cancellation asks no further address.
bool save_first_image(const ExportServices& services, std::span<const std::string> addresses,
                      std::string_view path2save, std::string_view file_name);

}  // namespace loomhaven
