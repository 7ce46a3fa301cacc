#!/usr/bin/env python3
"""Prints, as JSON, what a screen reader finds of one application over
AT-SPI: each accessible object's role, name, description and the states a user
can tell apart (checked, showing, focused, enabled, selected), its parent's
name and the name of the window it lies in.

With --places, also where each showing object lies on the screen ("extents":
x, y, width, height) and the text of those with a text interface ("text");
objects that are not showing are then left out, with all they hold, as they
are hidden from a user too, and so are the cells of tables, whose walk is
slow.

With --window TITLE, only the window of that title is walked.

Usage: atspi_tree.py APPLICATION_NAME [--places] [--window TITLE]
"""
import json
import sys

import pyatspi


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def extents_of(accessible):
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:  # the application itself
        return None
    return [box.x, box.y, box.width, box.height]


def walk(accessible, found, places, parent="", window="", only=None):
    state = accessible.getState()
    showing = state.contains(pyatspi.STATE_SHOWING)
    if places and not showing:
        return
    entry = {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "checked": state.contains(pyatspi.STATE_CHECKED),
        "showing": showing,
        "focused": state.contains(pyatspi.STATE_FOCUSED),
        "enabled": state.contains(pyatspi.STATE_ENABLED),
        "selected": state.contains(pyatspi.STATE_SELECTED),
        "parent": parent,
        "window": window,
    }
    if places:
        entry["extents"] = extents_of(accessible)
        entry["text"] = text_of(accessible)
    found.append(entry)
    if places and entry["role"] == "table":
        return
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            # The application's children are its windows.
            is_app = accessible.getRoleName() == "application"
            if is_app and only is not None and child.name != only:
                continue
            walk(child, found, places, accessible.name, child.name if is_app else window)


def main():
    places = "--places" in sys.argv[2:]
    only = sys.argv[sys.argv.index("--window") + 1] if "--window" in sys.argv[2:] else None
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            walk(app, found, places, only=only)
    print(json.dumps(found))


if __name__ == "__main__":
    main()
