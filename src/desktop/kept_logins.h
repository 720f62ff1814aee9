// Logins kept between runs, so that an update needs no QR scan: the whole cookie map of a
// completed login, kept by the system's keyring under the account number. Nothing of a
// login is ever written to a file of ours; which accounts have one kept is told by a
// marker that holds no secret (kept_login_marker.h).
#pragma once

#include <optional>
#include <string>

#include "model/page_session.h"

namespace loomhaven::desktop {

// Why a login cannot be kept, in the words shown beside the check box and on the
// command line; empty when it can.
struct KeyringState {
  bool available = false;
  std::string reason;
};

inline constexpr const char* keyring_unavailable_text = "系统钥匙串不可用，本次登录不会被记住";

class KeptLogins {
 public:
  virtual ~KeptLogins() = default;

  // Whether there is a keyring to keep logins in. A locked keyring that no one can unlock
  // shows only when a store fails: `store` says so.
  virtual KeyringState state() = 0;
  // Keeps `cookies` for `uin`, replacing what was kept; false when the keyring refused.
  virtual bool store(const std::string& uin, const CookieMap& cookies) = 0;
  // The login kept for `uin`; none when there is none or the keyring cannot be read.
  virtual std::optional<CookieMap> load(const std::string& uin) = 0;
  // Forgets the login kept for `uin`; nothing when there is none.
  virtual void forget(const std::string& uin) = 0;
};

// The cookie map as the keyring holds it (a JSON object of strings), and back; a damaged
// entry reads as none.
std::string cookies_to_secret(const CookieMap& cookies);
std::optional<CookieMap> cookies_from_secret(const std::string& secret);

}  // namespace loomhaven::desktop
