#include "sources/source_figures.h"

#include <algorithm>

namespace loomhaven::sources {

std::int64_t SourceFigures::missing() const {
  if (!service_total) return 0;
  return std::max<std::int64_t>(0, *service_total - (held - gone_upstream));
}

}  // namespace loomhaven::sources
