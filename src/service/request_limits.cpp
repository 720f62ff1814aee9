#include "service/request_limits.h"

#include <stdexcept>
#include <utility>

namespace loomhaven {

namespace {

using std::chrono::seconds;
constexpr std::size_t KiB = std::size_t{1} << 10;
constexpr std::size_t MiB = std::size_t{1} << 20;

std::size_t index_of(RequestKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= request_kind_count) throw std::out_of_range("unknown request kind");
  return index;
}

}  // namespace

// The service's own endpoints keep the 5-second connect and 10-second wait for data that
// the feed has always had; each total leaves room for a slow but moving answer of the
// usual size and ends a trickle well before a user would give up. The caps sit one to
// two orders of magnitude above the largest answer seen of each kind, and low enough that
// an endless body cannot exhaust memory.
RequestLimits default_limits(RequestKind kind) {
  // One row per kind, even where two kinds have the same limits today: each is its own.
  // NOLINTBEGIN(bugprone-branch-clone)
  switch (kind) {
    case RequestKind::qr_picture:  // a PNG of about 1 KiB
      return {seconds(5), seconds(10), seconds(20), 1 * MiB};
    case RequestKind::qr_poll:  // one line of script; the poller asks again 2 s later
      return {seconds(5), seconds(10), seconds(15), 64 * KiB};
    case RequestKind::signature_check:  // a redirect with cookies and a short page
      return {seconds(5), seconds(10), seconds(20), 1 * MiB};
    case RequestKind::profile:  // a JSON object of a few KiB
      return {seconds(5), seconds(10), seconds(20), 1 * MiB};
    case RequestKind::feed_page:  // 100 items of HTML in a script: a few hundred KiB
      return {seconds(5), seconds(10), seconds(60), 32 * MiB};
    case RequestKind::quote:  // a JSON object under 1 KiB; the summary waits for it
      return {seconds(5), seconds(10), seconds(15), 64 * KiB};
    case RequestKind::announcement:  // a short Markdown page, 3 s for each wait
      return {seconds(3), seconds(3), seconds(8), 1 * MiB};
    case RequestKind::picture:  // the feed's medium-size pictures, tens to hundreds of KiB
      return {seconds(10), seconds(20), seconds(60), 32 * MiB};
  }  // NOLINTEND(bugprone-branch-clone)

  throw std::out_of_range("unknown request kind");
}

RequestLimitTable::RequestLimitTable() {
  for (std::size_t i = 0; i < request_kind_count; ++i) {
    limits_[i] = default_limits(static_cast<RequestKind>(i));
  }
}

const RequestLimits& RequestLimitTable::operator[](RequestKind kind) const {
  return limits_[index_of(kind)];
}

void RequestLimitTable::set(RequestKind kind, const RequestLimits& limits) {
  limits_[index_of(kind)] = limits;
}

HttpRequest limited_request(std::string url, const RequestLimits& limits,
                            const Cancellation* cancel) {
  HttpRequest request;
  request.url = std::move(url);
  request.connect_timeout = limits.connect;
  request.read_timeout = limits.stall;
  request.total_timeout = limits.total;
  request.max_body_bytes = limits.max_body_bytes;
  request.cancel = cancel;
  return request;
}

}  // namespace loomhaven
