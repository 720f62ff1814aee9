// The QR-code login exchange: the code's picture, the poll of its state, and the login
// completion (the signature check whose cookies become the stored cookie map).
#pragma once

#include <optional>
#include <string>

#include "service/service_context.h"

namespace loomhaven {

// The login page's status text and window refresh, as the poll sees them. Implementations
// carry every change over to the UI thread.
class QrStatusView {
 public:
  virtual ~QrStatusView() = default;
  virtual std::string status_text() const = 0;
  virtual void set_status_text(const std::string& text) = 0;
  virtual void refresh() = 0;
};

// Fetches a new code. Returns its picture as Base64, or nothing after a failure (reported
// on the status line); stores the code's "qrsig" in the page session.
std::optional<std::string> QR(ServiceContext& ctx);

// One poll of the current code's state. Returns true only when this very poll completed
// the login (the cookie map is stored and the welcome line reported); a login completes
// at most once per code, however many polls overlap.
bool update_qr_code_status(ServiceContext& ctx, QrStatusView& view);

}  // namespace loomhaven
