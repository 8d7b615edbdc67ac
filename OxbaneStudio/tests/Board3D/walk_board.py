#!/usr/bin/python3
"""Walks the FX board's 3D view the way a screen reader does, through the AT-SPI registry with
pyatspi: finds the application by its process id, then the element named "FX board", and reads its
pedals with their parts (name, role, value and range, actions, checked). Then, the reading done, it
turns every knob up once through its "Increase" action and toggles the first pedal's footswitch,
reading each again. Nothing is taken from the client's cache: the board's parts change under the
walk. Prints one JSON object on standard output.

Usage: walk_board.py <pid> [<seconds to wait for the application>]
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../VornDocKit/tests/atspi"))
from read_accessible_names import application_of_arguments  # noqa: E402
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402


def children(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


def find(node, name):
    for child in children(node):
        if child.name == name:
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


def action_index(node, name):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == name:
            return index
    return -1


def read(part):
    item = {"name": part.name or "", "role": part.getRoleName()}
    try:
        value = part.queryValue()
        item["value"] = value.currentValue
        item["minimum"] = value.minimumValue
        item["maximum"] = value.maximumValue
    except NotImplementedError:
        pass
    try:
        action = part.queryAction()
        item["actions"] = [action.getName(index) for index in range(action.nActions)]
    except NotImplementedError:
        item["actions"] = []
    item["checked"] = part.getState().contains(pyatspi.STATE_CHECKED)
    return item


def main():
    app = application_of_arguments(sys.argv)
    if app is None:
        return 2
    # Each turn redraws the board, which on a busy machine keeps the application from answering
    # within libatspi's default of 800 ms; a call that times out reads as a missing interface.
    Atspi.set_timeout(60000, 120000)
    app.set_cache_mask(Atspi.Cache.NONE)
    app.clear_cache()
    board = find(app, "FX board")
    if board is None:
        print("no element named FX board", file=sys.stderr)
        return 3
    out = {"name": board.name, "role": board.getRoleName(), "pedals": []}
    for pedal in children(board):
        out["pedals"].append({"name": pedal.name or "", "role": pedal.getRoleName(),
                              "parts": [read(part) for part in children(pedal)]})
    for entry, pedal in zip(out["pedals"], list(children(board))):
        for item, part in zip(entry["parts"], list(children(pedal))):
            if "value" in item:
                index = action_index(part, "Increase")
                if index >= 0:
                    part.queryAction().doAction(index)
                    item["turned"] = part.queryValue().currentValue
    if out["pedals"]:
        foot = list(children(board.getChildAtIndex(0)))[-1]
        index = action_index(foot, "Toggle")
        if index >= 0:
            foot.queryAction().doAction(index)
            out["pedals"][0]["parts"][-1]["toggled"] = foot.getState().contains(pyatspi.STATE_CHECKED)
    json.dump(out, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
