// The dashboard's random quote, from the outside quote service; never fails.
#pragma once

#include <string>

#include "model/endpoints.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

struct Quote {
  std::string hitokoto;
  std::string source;
  bool operator==(const Quote&) const = default;
};

// The service's ("hitokoto", "from"), or the fallback pair after any failure.
Quote get_hitokoto(HttpClient& http, const Endpoints& endpoints,
                   const Cancellation* cancel = nullptr);

}  // namespace loomhaven
