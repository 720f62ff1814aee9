/*
 * Answers whether a service can be reached on the session bus, by asking the bus daemon itself. A
 * name that has an owner settles it at once; otherwise the list of names the bus can start is
 * searched. No bus, or no answer to the second question, counts as false.
 */
#include "desktop/session_bus.h"

#include <gio/gio.h>

#include "desktop/glib_handles.h"

namespace loomhaven::desktop {

namespace {

constexpr int call_timeout_ms = 5000;

// The bus daemon's answer to a method of its own that takes no argument or one name.
GVariantPtr ask_bus(GDBusConnection* bus, const char* method, GVariant* arguments) {
  // Errors are not collected: a failed or timed-out call gives a null handle, which callers must
  // test.
  return GVariantPtr(g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
      arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, nullptr));
}

}  // namespace

bool name_on_session_bus(const std::string& name) {
  const GObjectPtr<GDBusConnection> bus = session_bus();
  if (!bus) return false;
  if (const GVariantPtr owned =
          ask_bus(bus.get(), "NameHasOwner", g_variant_new("(s)", name.c_str()))) {
    gboolean has_owner = FALSE;
    g_variant_get(owned.get(), "(b)", &has_owner);
    if (has_owner) return true;
  }
  const GVariantPtr activatable = ask_bus(bus.get(), "ListActivatableNames", nullptr);
  if (!activatable) return false;
  GVariantIter* names = nullptr;
  // This allocates the iterator, which is freed below; the "&s" strings are borrowed from the
  // reply, so it must outlive the loop.
  g_variant_get(activatable.get(), "(as)", &names);
  bool found = false;
  const gchar* each = nullptr;
  while (!found && g_variant_iter_next(names, "&s", &each)) found = name == each;
  g_variant_iter_free(names);
  return found;
}

}  // namespace loomhaven::desktop
