#!/usr/bin/env python3
"""Prints, as JSON, what a screen reader finds of one application over
AT-SPI: each accessible object's role, name, description and the states a user
can tell apart (checked, showing, focused, enabled) and its parent's name.

Usage: atspi_tree.py APPLICATION_NAME
"""
import json
import sys

import pyatspi


def walk(accessible, found, parent=""):
    state = accessible.getState()
    found.append({
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "checked": state.contains(pyatspi.STATE_CHECKED),
        "showing": state.contains(pyatspi.STATE_SHOWING),
        "focused": state.contains(pyatspi.STATE_FOCUSED),
        "enabled": state.contains(pyatspi.STATE_ENABLED),
        "parent": parent,
    })
    for i in range(accessible.childCount):
        walk(accessible.getChildAtIndex(i), found, accessible.name)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            walk(app, found)
    print(json.dumps(found))


if __name__ == "__main__":
    main()
