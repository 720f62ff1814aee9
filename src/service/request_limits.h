// How long each kind of request may take and how much it may bring back: one table, so
// that a silent, trickling or endless answer ends every request, each within bounds that
// suit what it fetches.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

enum class RequestKind {
  qr_picture,
  qr_poll,
  signature_check,
  profile,
  feed_page,
  quote,
  announcement,
  picture,
};
inline constexpr std::size_t request_kind_count = 8;

struct RequestLimits {
  std::chrono::milliseconds connect{0};
  std::chrono::milliseconds stall{0};  // each wait for data once the request is out
  std::chrono::milliseconds total{0};  // the whole request, redirects included
  std::size_t max_body_bytes = 0;
  bool operator==(const RequestLimits&) const = default;
};

// The limits every kind gets unless a test shortens them.
RequestLimits default_limits(RequestKind kind);

// The built-in limits of every kind, each replaceable (tests shorten them).
class RequestLimitTable {
 public:
  RequestLimitTable();
  const RequestLimits& operator[](RequestKind kind) const;
  void set(RequestKind kind, const RequestLimits& limits);

 private:
  std::array<RequestLimits, request_kind_count> limits_;
};

// A GET of `url` bounded by `limits`, ended early by `cancel` (which may be null).
HttpRequest limited_request(std::string url, const RequestLimits& limits,
                            const Cancellation* cancel);

}  // namespace loomhaven
