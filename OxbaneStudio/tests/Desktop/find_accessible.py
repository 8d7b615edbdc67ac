#!/usr/bin/python3
"""Finds a control of a running application the way a screen reader does: through the AT-SPI registry
on the accessibility bus, with pyatspi. Waits for the application (by process id) to join the registry
and for an element with the accessible name to be showing, then prints its place on the screen as one
JSON object {"x", "y", "width", "height"} (desktop coordinates). "<name>>role" names the first showing
element of that role (as AT-SPI words it: "text", "push button") inside the element named <name>;
"<name>#N" the Nth showing element of that name, depth first.
"@<name>" names the first showing element of that name that stands in its window: what stands wholly
outside its window (a face on its way out, moved out of sight) is passed over unread. "<scope>::<name>"
names the element of that name inside the element <scope> that stands in its window (found as "@<scope>"
finds it), wherever it stands in there: scrolled out of the view too, where it reads as neither showing
nor visible (Qt's bridge says the same of what is off screen and of what is hidden); the two colons are
what no name the tests look for holds, where a slash is in every path a message names. A long document
reads as showing only the part in its view; these find what they want without reading the rest.
With --gone it waits instead for no such element to be showing, and prints nothing.
With --focused it waits for the element to hold the keyboard as well, and with --text <text> for its text
to read so: what a person sees before typing into a field, and before pressing a key on what was typed.
With --selected it waits for the element to read as selected (a chip switched on), with --unselected
for it to read as not selected. With --busy it waits for the element to read as busy (a button whose
song is opening), with --idle for it to read as not busy, and with --description <text> for its
description to read so.

With --press it then does the element's action named "Press", as voice control and switch access press
a control, and prints {"pressed": true} when the application said it did.

With --after-click <xdotool> <x> <y> it clicks there first (through xdotool) and also takes the element
from the announcements of what shows: a popup window (a menu, a popover) is not one of the application's
windows in the registry's tree, so a screen reader learns of its controls only as they show.

Usage: find_accessible.py <pid> <accessible name> <seconds to wait>
       [--gone | --after-click <xdotool> <x> <y> | --focused [--text <text>] [--selected | --unselected]]
       [--busy | --idle] [--description <text>] [--press]
Exit status 2 when the element did not show (or go) in time.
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
from atspi_registry import application_of, wait_for_news  # noqa: E402


def meets(element, window):
    """Whether the element's box meets the window's (x, y, width, height)."""
    box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y, width, height = window
    return box.x < x + width and box.x + box.width > x and box.y < y + height and box.y + box.height > y


def showing_named(node, name, skip=None, in_window=False, window=None, every=False):
    """The first showing element under `node` with that name, depth first; hidden subtrees are skipped.
    With `skip` (a one-element list) that many elements of the name are passed over first. With
    `in_window`, so are the subtrees wholly outside their window (`node`'s children are windows when
    `window` is None). With `every`, nothing is skipped: the first element of that name at all."""
    skip = skip if skip is not None else [0]
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            if not every and not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            inside = window
            if in_window:
                if window is None:
                    box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    inside = (box.x, box.y, box.width, box.height)
                elif not meets(child, window):
                    continue
            if child.name == name:
                if skip[0] == 0:
                    return child
                skip[0] -= 1
            found = showing_named(child, name, skip, in_window, inside, every)
            if found is not None:
                return found
        except (GLib.GError, NotImplementedError):
            # An element that went away while it was read: the bus says so with an error, or, once
            # the element has gone, pyatspi finds none of its interfaces (a face on its way out, read
            # on a busy machine while the studio deleted its rows).
            continue
    return None


def showing_role(node, role):
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRoleName() == role:
                return child
            found = showing_role(child, role)
            if found is not None:
                return found
        except GLib.GError:
            continue
    return None


def find(app, wanted):
    name, _, role = wanted.partition(">")
    name, _, nth = name.partition("#")
    scope, scoped, inner = name.partition("::")
    in_window = name.startswith("@")
    if scoped:
        app = showing_named(app, scope.removeprefix("@"), in_window=True)
        if app is None:
            return None
        name, in_window = inner, False
    element = showing_named(app, name.removeprefix("@"), [int(nth) - 1 if nth else 0], in_window, every=bool(scoped))
    if element is not None and role:
        element = showing_role(element, role)
    return element


def holds(element, focused, text, selected=None, busy=None, description=None):
    """Whether the element holds the keyboard (when asked), reads `text` (when given), is selected or
    not and busy or not (when asked), and has that description (when given)."""
    try:
        if focused and not element.getState().contains(pyatspi.STATE_FOCUSED):
            return False
        if selected is not None and element.getState().contains(pyatspi.STATE_SELECTED) != selected:
            return False
        if busy is not None and element.getState().contains(pyatspi.STATE_BUSY) != busy:
            return False
        if description is not None and element.description != description:
            return False
        if text is not None:
            content = element.queryText()
            return content.getText(0, content.characterCount) == text
    except (GLib.GError, NotImplementedError):
        return False
    return True


def announced(sources, pid, wanted):
    """The wanted element among (or inside) the elements announced as showing that still show."""
    name, _, role = wanted.partition(">")
    for source in reversed(sources):
        try:
            if source.get_process_id() != pid or not source.getState().contains(pyatspi.STATE_SHOWING):
                continue
            element = source if source.name == name else showing_named(source, name)
            if element is not None and role:
                element = showing_role(element, role)
            if element is not None:
                return element
        except GLib.GError:
            continue
    return None


def click_hearing(desktop, pid, xdotool, x, y, sources):
    """Listens to what shows in the application, then clicks at (x, y)."""

    def heard(event):
        if event.detail1 == 1:
            sources.append(event.source)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    # The registry tells the application about the new listener before it answers the registration, and
    # the application answers calls in the order they come: once it has answered one, it announces.
    app = application_of(desktop, pid)
    if app is not None:
        app.clear_cache()
        _ = app.childCount
    subprocess.run([xdotool, "mousemove", "--sync", x, y, "click", "1"], check=True)


def main():
    pid = int(sys.argv[1])
    name = sys.argv[2]
    seconds = float(sys.argv[3])
    options = sys.argv[4:]
    gone = "--gone" in options
    focused = "--focused" in options
    text = options[options.index("--text") + 1] if "--text" in options else None
    selected = True if "--selected" in options else False if "--unselected" in options else None
    busy = True if "--busy" in options else False if "--idle" in options else None
    description = options[options.index("--description") + 1] if "--description" in options else None
    desktop = pyatspi.Registry.getDesktop(0)
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    sources = []
    if "--after-click" in options:
        at = options.index("--after-click")
        click_hearing(desktop, pid, *options[at + 1:at + 4], sources)
    while time.monotonic() <= deadline:
        desktop.clear_cache()
        app = application_of(desktop, pid)
        element = find(app, name) if app is not None else None
        if element is None and not gone:
            element = announced(sources, pid, name)
        if gone and app is not None and element is None:
            return 0
        if element is not None and not gone and holds(element, focused, text, selected, busy, description):
            try:
                box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except (GLib.GError, NotImplementedError):
                # Gone since it was found: looked for again.
                box = None
            if box is not None and box.width > 0 and box.height > 0:
                if "--press" in options:
                    json.dump({"pressed": press(element)}, sys.stdout)
                    return 0
                json.dump({"x": box.x, "y": box.y, "width": box.width, "height": box.height}, sys.stdout)
                return 0
        # Each announcement on the main context (or a tenth of a second without one) is a reason to
        # look again.
        wait_for_news(context)
    if gone:
        what = "still showing"
    elif selected is not None:
        what = "never read as " + ("selected" if selected else "not selected")
    elif busy is not None or description is not None:
        what = "never read as" + ("" if busy is None else " busy" if busy else " not busy") + \
            ("" if description is None else f" described {description!r}") + read_as(app_named(desktop, pid, name))
    elif focused or text is not None:
        what = "never held the keyboard" + (f" reading {text!r}" if text is not None else "")
    else:
        what = "never showed"
    print(f"{name!r} {what} in process {pid}{keyboard_holder(desktop, pid)}", file=sys.stderr)
    return 2


def press(element):
    """Does the element's action named "Press"; whether the application said it did."""
    action = element.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == "Press":
            return bool(action.doAction(index))
    return False


def app_named(desktop, pid, name):
    """The showing element of that name now, if any."""
    desktop.clear_cache()
    app = application_of(desktop, pid)
    return find(app, name) if app is not None else None


def read_as(element):
    """How the element read at the end, as a failure's words."""
    if element is None:
        return " (it no longer shows)"
    try:
        busy = element.getState().contains(pyatspi.STATE_BUSY)
        return f" (it reads {'busy' if busy else 'not busy'}, described {element.description!r})"
    except GLib.GError:
        return " (it went away)"


def reads(element):
    """What a text element reads, quoted, or nothing when it is not one."""
    try:
        content = element.queryText()
        return f" reading {content.getText(0, content.characterCount)!r}"
    except (GLib.GError, NotImplementedError):
        return ""


def keyboard_holder(desktop, pid):
    """Where the keyboard is instead, as a failure's words: the showing element that holds it, and what
    it reads, so that a wait which failed says what a person would have seen."""
    desktop.clear_cache()
    app = application_of(desktop, pid)
    if app is None:
        return "; the application is not in the registry"

    def holder(node):
        for index in range(node.childCount):
            try:
                child = node.getChildAtIndex(index)
                state = child.getState()
                if not state.contains(pyatspi.STATE_SHOWING):
                    continue
                if state.contains(pyatspi.STATE_FOCUSED):
                    return child
                found = holder(child)
                if found is not None:
                    return found
            except GLib.GError:
                continue
        return None

    element = holder(app)
    if element is None:
        return "; no showing element holds the keyboard"
    return f"; the keyboard is with {element.name!r} ({element.getRoleName()}){reads(element)}"


if __name__ == "__main__":
    sys.exit(main())
