#!/usr/bin/env python3
"""Edits a text field of one application's window through its editable
text, as a screen reader does: "set" replaces the whole text
(setTextContents), "insert" puts text in front (insertText). The field need
not hold the focus.

Usage: atspi_set_text.py APPLICATION_NAME WINDOW_TITLE FIELD_NAME set|insert TEXT
"""
import sys

import pyatspi


def find(accessible, name):
    if accessible.name == name and accessible.getRoleName() == "text":
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    app_name, window_title, field_name, how, text = sys.argv[1:6]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != app_name:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            field = find(window, field_name) if window.name == window_title else None
            if field is None:
                continue
            editable = field.queryEditableText()
            if how == "set":
                editable.setTextContents(text)
            else:
                editable.insertText(0, text, len(text))
            return 0
    print(f"no text field {field_name!r} in {window_title!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
