// How the desktop knows the application: its id names the desktop entry (the launcher's
// address, the notification's hint) and the icon in the theme.
#pragma once

#include <string>

#include "loomhaven/build_settings.h"

namespace loomhaven::desktop {

inline const std::string desktop_entry{build::app_id};
inline const std::string launcher_uri = "application://" + desktop_entry + ".desktop";
inline const std::string icon_name{build::app_id};
inline constexpr const char* application_name = "Loomhaven";

}  // namespace loomhaven::desktop
