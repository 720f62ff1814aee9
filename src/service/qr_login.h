// The QR-code login exchange: the code's picture, the poll of its state, and the login
// completion (the signature check whose cookies become the stored cookie map).
#pragma once

#include <optional>
#include <string>

#include "service/qr_state.h"
#include "service/service_context.h"

namespace loomhaven {

// The login page's QR state (its status text is made from it) and window refresh, as the
// poll sees them. Implementations carry every change over to the UI thread, and state()
// gives the last state set, from whichever thread it came.
class QrStatusView {
 public:
  virtual ~QrStatusView() = default;
  virtual QrState state() const = 0;
  virtual void set_state(QrState state) = 0;
  virtual void refresh() = 0;
};

// What one poll found out.
struct QrPoll {
  // The state the service's answer named; nothing when it named none or the poll failed.
  std::optional<QrState> state;
  // The poll or the login completion failed; the failure is reported on the status line.
  bool failed = false;
  // This very poll completed the login: the cookie map is stored, the welcome reported.
  bool login_completed = false;
};

// Fetches a new code. Returns its picture as Base64, or nothing after a failure (reported
// on the status line); stores the code's "qrsig" in the page session.
std::optional<std::string> fetch_qr_code(ServiceContext& ctx);
// The same under the login page's short name for the QR picture.
inline std::optional<std::string> QR(ServiceContext& ctx) { return fetch_qr_code(ctx); }

// One poll of the current code's state: sets the view's state to the one the answer
// names, and completes the login when it says so. A login completes at most once per
// code, however many polls overlap.
QrPoll update_qr_code_status(ServiceContext& ctx, QrStatusView& view);

}  // namespace loomhaven
