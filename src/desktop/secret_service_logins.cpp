#include "desktop/secret_service_logins.h"

#include <libsecret/secret.h>

#include "desktop/glib_handles.h"
#include "desktop/session_bus.h"
#include "model/secret_memory.h"

namespace loomhaven::desktop {

namespace {

// Entries are found by the schema's name and the account number; the label is what the
// keyring's own manager shows.
const SecretSchema* login_schema() {
  // Static, so the returned pointer stays valid for every call. The entry with a null name ends
  // the attribute list.
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "net.pellwick.loomhaven.Login";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

}  // namespace

KeyringState SecretServiceLogins::state() {
  // A service that is not running but can be started by the bus counts as available too.
  if (!name_on_session_bus("org.freedesktop.secrets")) {
    return {false, "会话总线上没有系统钥匙串服务（Secret Service）"};
  }
  return {true, {}};
}

bool SecretServiceLogins::store(const std::string& uin, const CookieMap& cookies) {
  if (!state().available) return false;
  const std::string label = "Loomhaven 登录（" + uin + "）";
  std::string secret = cookies_to_secret(cookies);
  const WipedOnExit wiped(secret);
  GError* raw_error = nullptr;
  const gboolean stored = secret_password_store_sync(
      login_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &raw_error,
      "account", uin.c_str(), static_cast<const char*>(nullptr));
  const GErrorPtr error(raw_error);
  return stored != FALSE && !error;
}

std::optional<CookieMap> SecretServiceLogins::load(const std::string& uin) {
  if (!state().available) return std::nullopt;
  // The login is about to be in memory: none of it goes into a core dump.
  keep_out_of_core_dumps();
  GError* raw_error = nullptr;
  gchar* secret = secret_password_lookup_sync(login_schema(), nullptr, &raw_error, "account",
                                              uin.c_str(), static_cast<const char*>(nullptr));
  const GErrorPtr error(raw_error);
  if (secret == nullptr) return std::nullopt;
  std::optional<CookieMap> cookies = cookies_from_secret(secret);
  // Wipes the copy libsecret handed out.
  secret_password_free(secret);
  return cookies;
}

void SecretServiceLogins::forget(const std::string& uin) {
  if (!state().available) return;
  GError* raw_error = nullptr;
  secret_password_clear_sync(login_schema(), nullptr, &raw_error, "account", uin.c_str(),
                             static_cast<const char*>(nullptr));
  const GErrorPtr error(raw_error);
}

}  // namespace loomhaven::desktop
