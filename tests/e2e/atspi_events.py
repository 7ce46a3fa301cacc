#!/usr/bin/env python3
"""Listens on the accessibility bus as a screen reader does and writes, as
JSON lines to a file, the events of one application that a reader speaks
from: a window activated (or left), an object focused or coming to show, an
announcement. Each line gives the event's type, its detail, the source's
role and name and, for a notification or an alert, the texts of the labels
it holds, which is what a reader says of it. Writes "ready" first.

Usage: atspi_events.py APPLICATION_NAME OUTPUT_FILE
"""
import json
import sys
import time

import pyatspi

EVENTS = ["window:activate", "window:deactivate", "object:state-changed:focused",
          "object:state-changed:showing", "object:announcement"]
SPOKEN_ROLES = ("notification", "alert")


def labels_of(accessible, found):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() == "label":
            found.append(child.name)
        labels_of(child, found)
    return found


def main():
    app_name, path = sys.argv[1:3]
    out = open(path, "w", encoding="utf-8", buffering=1)

    def on_event(event):
        try:
            source = event.source
            if source is None or source.getApplication().name != app_name:
                return
            role = source.getRoleName()
            entry = {"type": event.type, "detail1": event.detail1, "role": role,
                     "name": source.name, "t": time.monotonic()}
            if role in SPOKEN_ROLES:
                entry["labels"] = labels_of(source, [])
            if isinstance(event.any_data, str):
                entry["data"] = event.any_data
            out.write(json.dumps(entry) + "\n")
        except Exception as error:  # an object gone before it was read
            out.write(json.dumps({"type": event.type, "error": str(error)}) + "\n")

    pyatspi.Registry.registerEventListener(on_event, *EVENTS)
    out.write("ready\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(main())
