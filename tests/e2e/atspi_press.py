#!/usr/bin/env python3
"""Presses a button of one application's window through its accessible
action, as a screen reader or voice control does.

Usage: atspi_press.py APPLICATION_NAME WINDOW_TITLE BUTTON_NAME
"""
import sys

import pyatspi

PRESS_ACTIONS = ("press", "click")


def find(accessible, name):
    if accessible.name == name and accessible.getRoleName() == "push button":
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    app_name, window_title, button_name = sys.argv[1:4]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != app_name:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            button = find(window, button_name) if window.name == window_title else None
            if button is None:
                continue
            action = button.queryAction()
            for k in range(action.nActions):
                if action.getName(k).lower() in PRESS_ACTIONS:
                    action.doAction(k)
                    return 0
    print(f"no button {button_name!r} to press in {window_title!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
