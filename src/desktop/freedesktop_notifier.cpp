#include "desktop/desktop_identity.h"
#include "desktop/desktop_notifier.h"
#include "desktop/glib_handles.h"

namespace loomhaven::desktop {

std::string notification_body(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

bool FreedesktopNotifier::notify(const std::string& text) {
  const std::string body = notification_body(text);
  const GObjectPtr<GDBusConnection> bus = session_bus();
  if (!bus) return false;
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                        g_variant_new_string(desktop_entry.c_str()));
  // (app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  GVariant* arguments = g_variant_new("(susssasa{sv}i)", application_name, 0U, icon_name.c_str(),
                                      application_name, body.c_str(), nullptr, &hints, -1);
  constexpr int timeout_ms = 5000;
  const GVariantPtr answer(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "Notify", arguments, G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, timeout_ms, nullptr, nullptr));
  return answer != nullptr;
}

}  // namespace loomhaven::desktop
