// Kept logins in the Secret Service of the desktop (GNOME Keyring, KWallet, KeePassXC...),
// through libsecret's synchronous calls: they need no event loop, so the command-line
// exporter and the window's worker threads use them alike.
#pragma once

#include "desktop/kept_logins.h"

namespace loomhaven::desktop {

class SecretServiceLogins final : public KeptLogins {
 public:
  KeyringState state() override;
  bool store(const std::string& uin, const CookieMap& cookies) override;
  std::optional<CookieMap> load(const std::string& uin) override;
  void forget(const std::string& uin) override;
};

}  // namespace loomhaven::desktop
