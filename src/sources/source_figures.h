// How complete one of the owner's lists is against the service's own count: what the
// archive holds, what the service says it has, and what it no longer lists. The archive
// works them out; the harvest's report, the status and the offline site show them.
#pragma once

#include <cstdint>
#include <optional>

namespace loomhaven::sources {

struct SourceFigures {
  std::int64_t held = 0;
  // The service's count at the last walk that learnt it; none before any.
  std::optional<std::int64_t> service_total;
  // Held records the last whole walk no longer found: deleted upstream, kept here.
  std::int64_t gone_upstream = 0;

  // The posts' pictures: the addresses held, and the service's own count of them (it sends
  // at most nine of a post's); zero for a list without pictures.
  std::int64_t pictures_held = 0;
  std::int64_t pictures_counted = 0;

  // How many the service lists that are not held (0 when none or unknown).
  std::int64_t missing() const;
};

}  // namespace loomhaven::sources
