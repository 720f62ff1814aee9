// The states of a QR code as the login page follows them, and the status text that each
// one shows: the one place those texts are made.
#pragma once

#include <string>

namespace loomhaven {

enum class QrState {
  new_code,  // fetched, not asked about yet
  waiting,   // the service says the code is still valid: nobody has scanned it
  scanning,  // scanned, waiting for the phone to confirm
  expired,
  refused,    // the phone declined the login
  logged_in,  // the service said the login succeeded
};

// "二维码状态：等待扫描", "二维码状态：未失效", ...
std::string qr_status_text(QrState state);

// The code is spent: polling it again is pointless, and the login poller stops.
bool is_final(QrState state);

}  // namespace loomhaven
