#include "harvest/source_sink.h"

#include <algorithm>

namespace loomhaven {

std::int64_t SourceFigures::missing() const {
  if (!service_total) return 0;
  return std::max<std::int64_t>(0, *service_total - (held - gone_upstream));
}

}  // namespace loomhaven
