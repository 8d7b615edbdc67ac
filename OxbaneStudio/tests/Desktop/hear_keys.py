#!/usr/bin/python3
"""Presses keys in a running application the way a screen-reader user does and writes down what a
screen reader hears meanwhile: every element that takes the keyboard (its role, its name, its checked
state) and every change of state, value or name the application sends on the accessibility bus, read
from the AT-SPI registry with pyatspi, as a listener on object:state-changed and on value and name
changes hears them. Nothing is read from the client's cache: what is heard is what the bus said.

Each step is one of:
  <keysym>                        the key, once (xdotool's words: Tab, space, Return, shift+Tab, Right)
  until:<keysym>:<name>:<n>:<max> the key again and again until the element that takes the keyboard is
                                  named <name> (or starts with it, when <name> ends in "*") for the
                                  <n>th time, at most <max> presses
  walk:<keysym>:<max>             the key again and again until the keyboard comes back to the element
                                  it stood on after the first press, at most <max> presses
  await:<keysym>:<name>:<seconds> the key once, then listening until the element that takes the keyboard
                                  is named <name>, at most <seconds>: what the key shows (a screen)
                                  may take its time to come
  windows                         no key: writes down the application's children as the registry has
                                  them now (its windows and the popups showing), each with its rows

A <name> ending in "*" matches the names that start with the rest; one that also starts with "*", the
names that hold it.

Prints one JSON object: {"heard": [{"after", "event", "role", "name", "checked", "value", "description"}...],
"stops": [...], "windows": [...]} where "windows" holds what each windows step found
({"role", "name", "rows": [{"role", "name", "states"}]}) and "stops" lists the elements the keyboard stood on during walk steps, in order,
with their role, name and size. Exit status 2 when an until: step never reached its element.

Usage: hear_keys.py <pid> <xdotool> <step>...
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

# What a reader says of: the keyboard arriving, a toggle's state, a value.
HEARD_STATES = ("focused", "checked", "pressed", "selected")
# The longest a key that moves the keyboard is listened to for where it landed.
FOCUS_SECONDS = 20


class Ear:
    def __init__(self, pid):
        self.pid = pid
        self.heard = []
        self.after = ""
        self.focus = None
        self.focus_count = 0

    def describe(self, source):
        entry = {"role": source.getRoleName(), "name": source.name or ""}
        states = source.getState()
        entry["checkable"] = states.contains(pyatspi.STATE_CHECKABLE)
        entry["checked"] = states.contains(pyatspi.STATE_CHECKED)
        entry["pressed"] = states.contains(pyatspi.STATE_PRESSED)
        try:
            entry["value"] = source.queryValue().currentValue
        except NotImplementedError:
            pass
        # Said after the value: where a toolkit's bridge has no words for a value (Qt's), its element's
        # description carries them.
        if source.description:
            entry["description"] = source.description
        return entry

    def __call__(self, event):
        try:
            source = event.source
            if source is None or source.get_process_id() != self.pid:
                return
            kind = event.type
            if kind.startswith("object:state-changed:"):
                state = kind.rsplit(":", 1)[1]
                if state not in HEARD_STATES:
                    return
                if state == "focused":
                    if event.detail1 != 1:
                        return
                    self.focus = source
                    self.focus_count += 1
                entry = {"after": self.after, "event": kind if state == "focused" else f"{kind} {event.detail1}"}
            else:
                # A new name is heard of the controls the keyboard can reach, which a reader says by it
                # when it lands there; the texts that a view writes anew say nothing of a control.
                if kind.endswith(":accessible-name") and not source.getState().contains(pyatspi.STATE_FOCUSABLE):
                    return
                entry = {"after": self.after, "event": kind}
            entry.update(self.describe(source))
            if state_box := box_of(source):
                entry["size"] = state_box
            self.heard.append(entry)
        except GLib.GError:
            # An element that went away while it was read.
            pass


def box_of(element):
    try:
        box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [box.width, box.height]
    except (GLib.GError, NotImplementedError):
        return None


def listen_a_while(context, ear, quiet=0.35, longest=4.0):
    """Turns the main context until nothing was heard for `quiet` seconds after a key (at most `longest`)."""
    start = time.monotonic()
    last_count = len(ear.heard)
    last_news = start
    while time.monotonic() - start < longest:
        turn(context)
        if len(ear.heard) != last_count:
            last_count = len(ear.heard)
            last_news = time.monotonic()
        elif time.monotonic() - last_news >= quiet:
            return


def turn(context):
    """Turns the main context once: an announcement, or a twentieth of a second without one."""
    wake = GLib.timeout_add(50, lambda: False)
    context.iteration(True)
    if context.find_source_by_id(wake) is not None:
        GLib.source_remove(wake)


def press(xdotool, context, ear, keysym, moves_focus=False):
    """The key, then listening until it is quiet. A key that moves the keyboard (Tab in a walk) is
    listened to until the element it lands on is heard first, however late a loaded machine tells it,
    within FOCUS_SECONDS: the quiet after a key is no sign that nothing took the keyboard."""
    ear.after = keysym
    before = ear.focus_count
    subprocess.run([xdotool, "key", keysym], check=True)
    deadline = time.monotonic() + FOCUS_SECONDS
    while moves_focus and ear.focus_count == before and time.monotonic() < deadline:
        turn(context)
    listen_a_while(context, ear)


def identity(element):
    """What tells two stops apart: their role, name and place (the bus hands out a new proxy each time)."""
    try:
        box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (element.getRoleName(), element.name, box.x, box.y, box.width, box.height)
    except (GLib.GError, NotImplementedError):
        return None


def named(element, wanted):
    try:
        name = element.name or ""
    except GLib.GError:
        return False
    if wanted.startswith("*") and wanted.endswith("*") and len(wanted) > 1:
        return wanted[1:-1] in name
    if wanted.endswith("*"):
        return name.startswith(wanted[:-1])
    # A slider's name ends with its value in words ("Pan, track 1, Pan: centre"): it is named by what
    # comes before, whatever value it stands at.
    try:
        slider = element.getRole() == pyatspi.ROLE_SLIDER
    except GLib.GError:
        slider = False
    return name == wanted or (slider and name.startswith(wanted + ", "))


ROW_STATES = {"focused": pyatspi.STATE_FOCUSED, "selected": pyatspi.STATE_SELECTED, "checked": pyatspi.STATE_CHECKED}


def windows_of(app):
    """The application's children as the registry hands them out now, each with its first rows."""
    found = []
    try:
        app.clear_cache()
        count = app.childCount
    except GLib.GError as error:
        print(f"the application's children could not be read: {error}", file=sys.stderr)
        return found
    for index in range(count):
        try:
            window = app.getChildAtIndex(index)
            if window is None:
                continue
            rows = []
            for row_index in range(min(window.childCount, 50)):
                row = window.getChildAtIndex(row_index)
                if row is None:
                    continue
                states = row.getState()
                rows.append({"role": row.getRoleName(), "name": row.name or "",
                             "states": [word for word, state in ROW_STATES.items() if states.contains(state)]})
            found.append({"role": window.getRoleName(), "name": window.name or "", "rows": rows})
        except GLib.GError:
            continue
    return found


def main():
    pid = int(sys.argv[1])
    xdotool = sys.argv[2]
    steps = sys.argv[3:]
    context = GLib.MainContext.default()
    ear = Ear(pid)
    for event in ("object:state-changed", "object:property-change:accessible-value",
                  "object:property-change:accessible-description", "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(ear, event)
    # The application learns of the listeners before it answers a call made after registering them.
    desktop = pyatspi.Registry.getDesktop(0)
    app = application_of(desktop, pid)
    if app is not None:
        app.clear_cache()
        _ = app.childCount
    listen_a_while(context, ear, quiet=0.2, longest=1.0)
    ear.heard.clear()
    stops = []
    windows = []
    status = 0
    for step in steps:
        if step == "windows":
            windows.append(windows_of(app) if app is not None else [])
        elif step.startswith("until:"):
            _, keysym, wanted, nth, most = step.split(":", 4)
            seen = 0
            for _ in range(int(most)):
                press(xdotool, context, ear, keysym, moves_focus=True)
                if ear.focus is not None and named(ear.focus, wanted):
                    seen += 1
                    if seen == int(nth):
                        break
            else:
                print(f"{keysym} never reached {wanted!r} #{nth} in {most} presses", file=sys.stderr)
                status = 2
                break
        elif step.startswith("await:"):
            _, keysym, wanted, seconds = step.split(":", 3)
            ear.after = keysym
            before = ear.focus_count
            subprocess.run([xdotool, "key", keysym], check=True)
            deadline = time.monotonic() + float(seconds)
            while not (ear.focus_count > before and named(ear.focus, wanted)) and time.monotonic() < deadline:
                turn(context)
            if not (ear.focus_count > before and named(ear.focus, wanted)):
                print(f"{wanted!r} never took the keyboard in {seconds} s after {keysym}", file=sys.stderr)
                status = 2
                break
            listen_a_while(context, ear)
        elif step.startswith("walk:"):
            _, keysym, most = step.split(":", 2)
            first = None
            for _ in range(int(most)):
                before = ear.focus_count
                press(xdotool, context, ear, keysym, moves_focus=True)
                if ear.focus_count == before or ear.focus is None:
                    stops.append({"role": "(nothing took the keyboard)", "name": ""})
                    continue
                entry = ear.describe(ear.focus)
                entry["size"] = box_of(ear.focus)
                here = identity(ear.focus)
                if first is not None and here == first:
                    break
                if first is None:
                    first = here
                stops.append(entry)
        else:
            press(xdotool, context, ear, step)
    json.dump({"heard": ear.heard, "stops": stops, "windows": windows}, sys.stdout, ensure_ascii=False)
    return status


if __name__ == "__main__":
    sys.exit(main())
