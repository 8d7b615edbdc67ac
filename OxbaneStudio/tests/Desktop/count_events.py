#!/usr/bin/python3
"""Counts the accessibility events a running application sends on the AT-SPI bus for a while, as a
screen reader gets them: every object event of the process, each of which a reader (Orca) takes and
handles in turn. Listens for <seconds> from the moment the registry knows the listener, then prints one
JSON object {"events": n, "seconds": s, "kinds": {"<kind>": n}, "sources": {"<role> '<name>'": n}}, the
sources the ten that sent the most, named as they read at the end.

With --press, the count's own positive control: <key> is pressed through <xdotool> <at> seconds into
the count, and "pressed" says whether the focus it moved was counted ({"key": k, "focused": n}, the
focus events counted after the press).

Usage: count_events.py <pid> <seconds> [--press <xdotool> <key> <at>]
"""
import json
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Platform", "ViewKit",
                                "tests", "atspi"))
from atspi_registry import application_of  # noqa: E402


class Count:
    def __init__(self, pid):
        self.pid = pid
        self.events = 0
        self.kinds = {}
        self.pressed = False
        self.focused_after = 0
        # By the element's path, with the element to name it by at the end: the count reads nothing of
        # the application while it listens, so that it keeps up with what it counts.
        self.sources = {}

    def __call__(self, event):
        try:
            source = event.source
            if source is None or source.get_process_id() != self.pid:
                return
        except GLib.GError:
            return
        self.events += 1
        kind = event.type
        if self.pressed and kind.startswith("object:state-changed:focused") and event.detail1:
            self.focused_after += 1
        self.kinds[kind] = self.kinds.get(kind, 0) + 1
        path = source.path
        seen = self.sources.get(path)
        self.sources[path] = (source, (seen[1] if seen else 0) + 1)


def named(element):
    try:
        return f"{element.getRoleName()} {element.name or ''!r}"
    except GLib.GError:
        return "(gone)"


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2])
    press = sys.argv[4:7] if len(sys.argv) >= 7 and sys.argv[3] == "--press" else None
    count = Count(pid)
    pyatspi.Registry.registerEventListener(count, "object")
    # The application learns of the listener before it answers a call made after registering it.
    desktop = pyatspi.Registry.getDesktop(0)
    app = application_of(desktop, pid)
    if app is not None:
        app.clear_cache()
        _ = app.childCount
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass
    count.events = 0
    count.kinds.clear()
    count.sources.clear()
    start = time.monotonic()
    over = []
    GLib.timeout_add(int(seconds * 1000), lambda: over.append(True) or False)
    if press:
        def pressed():
            count.pressed = True
            subprocess.run([press[0], "key", press[1]], check=False)
            return False
        GLib.timeout_add(int(float(press[2]) * 1000), pressed)
    while not over:
        context.iteration(True)
    took = time.monotonic() - start
    busiest = sorted(count.sources.values(), key=lambda entry: -entry[1])[:10]
    counted = {"events": count.events, "seconds": took, "kinds": count.kinds,
               "sources": {named(element): n for element, n in busiest}}
    if press:
        counted["pressed"] = {"key": press[1], "focused": count.focused_after}
    json.dump(counted, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
