#!/usr/bin/python3
"""Reads an application's accessible elements the way a screen reader does: through the AT-SPI
registry on the accessibility bus, with pyatspi. Finds the application by its process id (waiting
for it to join the registry), walks every element under it and prints one JSON array of
{"name", "role", "visible", "showing", "depth"} in tree order on standard output. "showing" is what a
reader walking what the window shows sees: the element and every element above it read as showing.

Usage: read_accessible_names.py <pid> [<seconds to wait for the application>]
"""
import json
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Platform", "ViewKit",
                                "tests", "atspi"))
from atspi_registry import application_of, wait_for_news  # noqa: E402


def wait_for_application(pid, seconds):
    """The application joins the registry once its toolkit has found the accessibility bus. Each
    announcement on the main context (or a tenth of a second without one) is a reason to look again,
    until the deadline."""
    desktop = pyatspi.Registry.getDesktop(0)
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() <= deadline:
        desktop.clear_cache()
        app = application_of(desktop, pid)
        if app is not None:
            return app
        wait_for_news(context)
    return None


def walk(node, depth, out, shown=True):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        states = child.getState()
        showing = shown and states.contains(pyatspi.STATE_SHOWING)
        out.append({
            "name": child.name or "",
            "role": child.getRoleName(),
            "visible": states.contains(pyatspi.STATE_VISIBLE),
            "showing": showing,
            "depth": depth,
        })
        walk(child, depth + 1, out, showing)


def application_of_arguments(argv):
    """The application named by <pid> [<seconds to wait>] on the command line, or None (and why, on
    standard error) when it never joined the registry."""
    pid = int(argv[1])
    seconds = float(argv[2]) if len(argv) > 2 else 120.0
    app = wait_for_application(pid, seconds)
    if app is None:
        print(f"process {pid} never joined the accessibility registry", file=sys.stderr)
    return app


def main():
    app = application_of_arguments(sys.argv)
    if app is None:
        return 2
    elements = []
    walk(app, 0, elements)
    json.dump(elements, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
