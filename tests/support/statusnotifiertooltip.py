#!/usr/bin/python3
# Reads a StatusNotifier item's ToolTip over the session bus, as a host
# does (org.freedesktop.DBus.Properties.Get), and prints one of its texts
# exactly as it is: "title" (the default) or "subtitle".
#   statusnotifiertooltip.py <bus name> [title|subtitle]
# Ends with status 1 when the item cannot be read.
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

name = sys.argv[1]
part = sys.argv[2] if len(sys.argv) > 2 else "title"
try:
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync(name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "ToolTip")), GLib.VariantType("(v)"),
                          Gio.DBusCallFlags.NONE, 5000, None)
except GLib.Error as e:
    print(e.message, file=sys.stderr)
    sys.exit(1)
# (icon name, icon pictures, title, subtitle)
_, _, title, subtitle = reply.unpack()[0]
sys.stdout.write(title if part == "title" else subtitle)
