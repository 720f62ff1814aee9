/*
 * Sends the launcher's progress as a signal on the session bus, with nothing kept between calls.
 * Both methods go through send_update, which opens the bus, emits the fraction with its visibility
 * and flushes. Without a bus it quietly does nothing.
 */
#include <algorithm>

#include "desktop/desktop_identity.h"
#include "desktop/glib_handles.h"
#include "desktop/launcher_progress.h"

namespace loomhaven::desktop {

namespace {

void send_update(double progress, bool visible) {
  const GObjectPtr<GDBusConnection> bus = session_bus();
  if (!bus) return;
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "progress", g_variant_new_double(progress));
  g_variant_builder_add(&properties, "{sv}", "progress-visible", g_variant_new_boolean(visible));
  // g_variant_new takes over the builder's contents, so the builder needs no clearing afterwards.
  g_dbus_connection_emit_signal(
      bus.get(), nullptr, "/net/pellwick/loomhaven/launcher", "com.canonical.Unity.LauncherEntry",
      "Update", g_variant_new("(sa{sv})", launcher_uri.c_str(), &properties), nullptr);
  // A signal is only queued by emit; the connection goes at the end of this function.
  g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
}

}  // namespace

void UnityLauncherProgress::show(double fraction) {
  // Out-of-range fractions are pulled to the nearest end: 1.2 is sent as 1.0.
  send_update(std::clamp(fraction, 0.0, 1.0), true);
}

void UnityLauncherProgress::hide() { send_update(0.0, false); }

}  // namespace loomhaven::desktop
