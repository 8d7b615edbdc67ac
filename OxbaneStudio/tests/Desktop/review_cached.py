#!/usr/bin/python3
"""Reviews an element of a running application as a screen reader does between its events: its name
through the accessibility library's cache, which keeps what the application last told, beside the name
the application answers now, asked straight over the accessibility bus. Finds the first element whose
name starts with <prefix>, then every quarter of a second for <seconds> reads both, and prints one JSON
object {"found": name, "samples": [{"t": seconds, "cached": name, "now": name}]}.

The library's cache is kept up by the events it hears, which is what this listener is for: it listens
to the application's object events as a reader does, and never clears the cache.

Usage: review_cached.py <pid> <seconds> <prefix>
"""
import json
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Platform", "ViewKit",
                                "tests", "atspi"))
from atspi_registry import application_of  # noqa: E402


def find(element, prefix, depth=0):
    try:
        if (element.name or "").startswith(prefix):
            return element
        if depth > 40:
            return None
        for index in range(element.childCount):
            found = find(element.getChildAtIndex(index), prefix, depth + 1)
            if found is not None:
                return found
    except GLib.GError:
        return None
    return None


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


def name_now(bus, element):
    reply = bus.call_sync(element.app.bus_name, element.path, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), GLib.VariantType("(v)"),
                          Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2])
    prefix = sys.argv[3]
    pyatspi.Registry.registerEventListener(lambda event: None, "object")
    app = application_of(pyatspi.Registry.getDesktop(0), pid)
    if app is not None:
        # A reader keeps the names, descriptions, roles and states of what it reads, renewed by the
        # events it hears, as Orca does: asked for here, whatever the library's own default is.
        app.set_cache_mask(Atspi.Cache.DEFAULT)
    element = find(app, prefix) if app is not None else None
    if element is None:
        json.dump({"found": None, "samples": []}, sys.stdout)
        return 0
    bus = accessibility_bus()
    context = GLib.MainContext.default()
    samples = []
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        # The events heard meanwhile, which are what renews the cache.
        until = time.monotonic() + 0.25
        while time.monotonic() < until:
            context.iteration(False) or time.sleep(0.01)
        samples.append({"t": time.monotonic() - start, "cached": element.name, "now": name_now(bus, element)})
    json.dump({"found": samples[-1]["now"] if samples else None, "samples": samples}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
