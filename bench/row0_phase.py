#!/usr/bin/env python3
"""Reads LCD row 0 over AT-SPI, as a screen reader does, and prints as JSON
the offset in seconds of the device clock from the PC clock: the PC time at
which the row turned to a new second, minus that second, averaged.

Usage: row0_phase.py APPLICATION_NAME SECONDS
"""
import datetime
import json
import re
import sys
import time

import pyatspi

ROW0 = re.compile(r"^.. \d\d:\d\d:\d\d   \d\d\.\d\d\.\d{4}$")


def find_row0(accessible):
    if ROW0.match(accessible.name or ""):
        return accessible
    for i in range(accessible.childCount):
        found = find_row0(accessible.getChildAtIndex(i))
        if found is not None:
            return found
    return None


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    row = None
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            row = find_row0(app)
    if row is None:
        print(json.dumps({"error": "row 0 not found"}))
        return 1
    offsets = []
    last = row.name
    deadline = time.monotonic() + float(sys.argv[2])
    while time.monotonic() < deadline:
        name = row.name
        if name != last:
            seen = datetime.datetime.now()
            shown = datetime.datetime.strptime(name[3:], "%H:%M:%S   %d.%m.%Y")
            offsets.append((seen - shown).total_seconds())
            last = name
        time.sleep(0.001)
    offsets.sort()
    print(json.dumps({"offset": offsets[len(offsets) // 2] if offsets else None,
                      "samples": len(offsets)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
