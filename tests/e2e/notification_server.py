#!/usr/bin/env python3
"""A stand-in desktop notification service on the session bus: it owns
org.freedesktop.Notifications, answers Notify and CloseNotification, and
writes each notification, and each close as {"closed": id}, as a JSON line to
the file named on the command line; "ready" first, once the name is owned.
When the trigger file appears, holding "ID ACTION", it emits ActionInvoked
for them, as a click on the notification's action does, and removes it.

Usage: notification_server.py RECORD_FILE [TRIGGER_FILE]
"""
import json
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


def main():
    record = open(sys.argv[1], "a", buffering=1, encoding="utf-8")
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    trigger = sys.argv[2] if len(sys.argv) > 2 else None
    count = [0]
    bus = []

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
            if replaces == 0:
                count[0] += 1
            given = replaces or count[0]
            record.write(json.dumps({"id": given, "app": app, "replaces": replaces, "icon": icon,
                                     "summary": summary, "body": body, "actions": actions,
                                     "hints": {k: v for k, v in hints.items()},
                                     "timeout": timeout}) + "\n")
            invocation.return_value(GLib.Variant("(u)", (given,)))
        elif method == "CloseNotification":
            record.write(json.dumps({"closed": params.unpack()[0]}) + "\n")
            invocation.return_value(None)
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "persistence"],)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1", "1.2")))

    def on_bus(connection, name):
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0],
                                   on_call, None, None)
        bus.append(connection)

    def invoke_when_asked():
        if trigger and os.path.exists(trigger) and bus:
            with open(trigger) as f:
                words = f.read().split()
            if len(words) != 2:
                return True  # not yet written in full: read again next time
            given, action = words
            os.remove(trigger)
            bus[0].emit_signal(None, "/org/freedesktop/Notifications",
                               "org.freedesktop.Notifications", "ActionInvoked",
                               GLib.Variant("(us)", (int(given), action)))
        return True

    GLib.timeout_add(100, invoke_when_asked)

    def on_name(connection, name):
        record.write("ready\n")

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
