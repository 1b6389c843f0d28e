#!/usr/bin/python3
# A StatusNotifier item of its own, reduced to what a host shows of it: a
# grey square icon and a tooltip whose title is the given text, exactly.
# It registers with the watcher on the session bus, writes its bus name to
# the file given (once registered) and runs until it is ended. A test sets
# it beside another item to see how the host draws a known text.
#   statusnotifieritem.py <text file> <name file>
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

with open(sys.argv[1], encoding="utf-8", newline="") as f:
    text = f.read()
name_file = sys.argv[2]

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewToolTip"/>
  </interface>
</node>
"""

SIZE = 22
ICON = [(SIZE, SIZE, bytes([255, 128, 128, 128]) * (SIZE * SIZE))]  # ARGB, network order
PROPERTIES = {
    "Category": GLib.Variant("s", "ApplicationStatus"),
    "Id": GLib.Variant("s", "nimbora-test-reference"),
    "Title": GLib.Variant("s", "reference"),
    "Status": GLib.Variant("s", "Active"),
    "IconName": GLib.Variant("s", ""),
    "IconPixmap": GLib.Variant("a(iiay)", ICON),
    "ToolTip": GLib.Variant("(sa(iiay)ss)", ("", [], text, "")),
    "ItemIsMenu": GLib.Variant("b", False),
    "Menu": GLib.Variant("o", "/NO_DBUSMENU"),
}


def call(connection, sender, path, interface, method, params, invocation):
    invocation.return_value(None)


def get(connection, sender, path, interface, prop):
    return PROPERTIES[prop]


def registered(connection, result):
    connection.call_finish(result)
    with open(name_file, "w") as f:
        f.write(connection.get_unique_name())


def acquired(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/StatusNotifierItem", node.interfaces[0], call, get, None)
    connection.call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                    "RegisterStatusNotifierItem", GLib.Variant("(s)", (connection.get_unique_name(), )), None,
                    Gio.DBusCallFlags.NONE, 5000, None, registered)


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierItem-nimbora-test-reference",
                 Gio.BusNameOwnerFlags.NONE, acquired, None, lambda *a: sys.exit(1))
GLib.MainLoop().run()
