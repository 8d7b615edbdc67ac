#!/usr/bin/python3
"""Reads a popup menu of an application the way a screen reader meets it: a popup is not one of the
application's windows in the registry's tree, so the reader learns of it from the keyboard focus landing
on one of its rows. Once the application has joined the registry, listens for the focus, prints "listening" once it does and "heard" once the application's
focus reaches it (the test says the focus again until then), and when an element of the application (by
process id) then takes the keyboard, walks up from it to the element named <menu name> (else
the nearest popup menu) and
prints one JSON object: {"menu": {name, role}, "focused": {name, role}, "rows": [{name, role, states, depth}]}, the menu's showing
elements in tree order; a state list holds "focused", "selected", "checked" and "disabled".

Usage: read_menu.py <pid> <menu name> <seconds to wait>
Exit status 2 when nothing of the application took the keyboard in time.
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

STATES = {"focused": pyatspi.STATE_FOCUSED, "selected": pyatspi.STATE_SELECTED, "checked": pyatspi.STATE_CHECKED}


def describe(node):
    states = node.getState()
    words = [word for word, state in STATES.items() if states.contains(state)]
    # A separator is never chosen: whether it counts as on says nothing.
    if not states.contains(pyatspi.STATE_ENABLED) and node.getRole() != pyatspi.ROLE_SEPARATOR:
        words.append("disabled")
    return {"name": node.name or "", "role": node.getRoleName(), "states": words}


def walk(node, depth, out):
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            row = describe(child)
            row["depth"] = depth
            out.append(row)
            walk(child, depth + 1, out)
        except GLib.GError:
            continue


def menu_around(element, name):
    """The element named <menu name> above the focused one, else the nearest popup menu above it (so that a
    menu of another name is read and told, rather than waited for)."""
    popup = element if element.getRole() == pyatspi.ROLE_POPUP_MENU else None
    # From the focused element's parent: a row may bear its menu's name (a picker named by its value).
    node = element.parent
    while node is not None:
        if node.name == name:
            return node
        if popup is None and node.getRole() == pyatspi.ROLE_POPUP_MENU:
            popup = node
        node = node.parent
    return popup


def main():
    pid = int(sys.argv[1])
    menu_name = sys.argv[2]
    deadline = time.monotonic() + float(sys.argv[3])
    focused = []

    def heard(event):
        try:
            if event.detail1 == 1 and event.source.get_process_id() == pid:
                focused.append(event.source)
        except GLib.GError:
            pass

    context = GLib.MainContext.default()
    # Qt's bridge asks the registry for its listeners once, then follows the registry's word of each new
    # one: a listener that comes between the two is never told of (on a loaded machine the bridge may come
    # up that late). The bridge joins the registry only after both, so the reader listens once it has.
    desktop = pyatspi.Registry.getDesktop(0)
    while application_of(desktop, pid) is None:
        if time.monotonic() > deadline:
            print(f"process {pid} never joined the accessibility registry", file=sys.stderr)
            return 2
        wait_for_news(context)
        desktop.clear_cache()
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    print("listening", flush=True)
    # The application learns of a new listener from the registry, later: until it has, it sends no focus.
    # The test says the focus again until the reader hears it, and only then opens the menu.
    announced = False
    while time.monotonic() <= deadline:
        if not announced and focused:
            print("heard", flush=True)
            announced = True
            focused.clear()
        for source in reversed(focused if announced else []):
            try:
                menu = menu_around(source, menu_name)
                if menu is None:
                    continue
                rows = []
                walk(menu, 0, rows)
                json.dump({"menu": describe(menu), "focused": describe(source), "rows": rows}, sys.stdout, ensure_ascii=False)
                return 0
            except GLib.GError:
                continue
        wait_for_news(context)
    print(f"nothing in {menu_name!r} of process {pid} took the keyboard", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
