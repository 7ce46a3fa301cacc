#!/usr/bin/env python3
"""Watches the two LCD rows of one application over AT-SPI for a while and
prints, as JSON lines, each pair of texts that differs from the one before.
Prints "ready" once the rows are found. Reading only the two names keeps up
with texts shown for a second, which a walk of the whole tree may miss.

Usage: atspi_rows.py APPLICATION_NAME SECONDS
"""
import json
import sys
import time

import pyatspi


ROWS = ("Zeile 1", "Zeile 2")


def find(accessible, description):
    if accessible.description == description:
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), description)
        if found is not None:
            return found
    return None


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    rows = [None, None]
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            rows = [find(app, row) for row in ROWS]
    if None in rows:
        print(json.dumps({"error": "the LCD rows were not found"}))
        return 1
    print("ready", flush=True)
    last = None
    deadline = time.monotonic() + float(sys.argv[2])
    while time.monotonic() < deadline:
        texts = [row.name for row in rows]
        if texts != last:
            print(json.dumps(texts), flush=True)
            last = texts
        time.sleep(0.01)
    return 0


if __name__ == "__main__":
    sys.exit(main())
