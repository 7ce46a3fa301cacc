#!/usr/bin/env python3
"""The device window as the desktop knows it, run from the build folder with
no icon theme that holds the program's icon: its window class is exactly the
one its desktop entry names (a desktop matches them as written, where xdotool
would not), and it carries an icon all the same.

Usage: window_identity_e2e.py PATH_TO_PROGRAM
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "package"))
from built_package import desktop_entry  # noqa: E402
from device_window_e2e import check, poll, run_in_xvfb  # noqa: E402

# The smallest icon a taskbar or the window list draws.
MIN_ICON_PX = 32


def window_class(session, window):
    """WM_CLASS as (instance, class)."""
    out = session.run(["xprop", "-id", window, "WM_CLASS"]).stdout
    names = re.findall(r'"([^"]*)"', out)
    check(len(names) == 2, f"no WM_CLASS on the device window: {out.strip()}")
    return names[0], names[1]


def icon_sizes(session, window):
    """The sizes of the pictures in _NET_WM_ICON, read as numbers."""
    out = session.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                       "_NET_WM_ICON"]).stdout
    _, _, values = out.partition("=")
    numbers = [int(v) for v in values.replace(",", " ").split()]
    sizes, i = [], 0
    while i + 2 <= len(numbers):
        width, height = numbers[i], numbers[i + 1]
        pixels = numbers[i + 2:i + 2 + width * height]
        # Alpha in the top byte: a picture of nothing but transparency is no icon.
        if any(p >> 24 for p in pixels):
            sizes.append((width, height))
        i += 2 + width * height
    return sizes


def identity_from_build_folder(session):
    build = os.path.dirname(os.path.dirname(session.program))
    entries = glob.glob(os.path.join(build, "packaging", "*.desktop"))
    check(len(entries) == 1, f"want the build's one desktop entry, found {entries}")
    wanted = desktop_entry(entries[0])["StartupWMClass"]

    # No data folder holds the icon: the theme has none to give.
    empty = os.path.join(session.home, "no-data")
    os.mkdir(empty)
    session.env["XDG_DATA_DIRS"] = empty
    session.accessibles()  # starts the accessibility bus, which the program looks for
    started = session.start_program()
    window = poll("the device window", session.device_window, timeout=20)

    instance, klass = window_class(session, window)
    check(klass == wanted,
          f"the window's class is {klass!r}, the desktop entry names {wanted!r}")
    check(instance == "tempolaris", f"the window's instance name is {instance!r}")

    sizes = poll("the window's icon", lambda: icon_sizes(session, window), timeout=5)
    check(any(w >= MIN_ICON_PX and h >= MIN_ICON_PX for w, h in sizes),
          f"the window's icon has no picture of {MIN_ICON_PX} px or more: {sizes}")
    check(started.poll() is None, "the program ended")


if __name__ == "__main__":
    sys.exit(run_in_xvfb(identity_from_build_folder, __doc__))
