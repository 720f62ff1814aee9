// The service's lists answer as a script call around JSON ("_preloadCallback({...});",
// "_Callback({...})"), or as bare JSON: the JSON inside, whatever the callback is named.
#pragma once

#include <optional>
#include <string_view>

namespace loomhaven::sources {

// The object the text holds: "{...}" from inside "name(...)" with an optional ";" and white
// space around, or the text itself when it is a bare object. Nothing for anything else (a
// page of HTML, an empty answer, a call whose name is no plain name).
std::optional<std::string_view> jsonp_object(std::string_view text);

}  // namespace loomhaven::sources
