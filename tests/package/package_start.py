#!/usr/bin/env python3
"""The program unpacked from the Debian package into a folder whose name has
a blank starts in Xvfb: its window appears with the window class its desktop
entry names and the package's icon, its face shows the package's version, and
the autostart entry it writes points at that copy.

Usage: package_start.py PACKAGE_FOLDER
"""
import glob
import os
import re
import sys

from built_package import control_fields, desktop_entry, the_package, unpack
from device_window_e2e import check, poll, run_in_xvfb

AUTOSTART_ENTRY = os.path.join("autostart", "Tempolaris.desktop")


def start_unpacked(session):
    deb = the_package(session.program)
    root = os.path.join(session.home, "Meine Programme")
    unpack(deb, root)
    session.program = os.path.join(root, "usr", "bin", "tempolaris")
    [packaged_entry] = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
    wm_class = desktop_entry(packaged_entry)["StartupWMClass"]

    # As installed: the icon theme is found under the data folders.
    session.env["XDG_DATA_DIRS"] = os.path.join(root, "usr", "share") + ":/usr/share"
    session.accessibles()  # starts the accessibility bus, which the program looks for
    started = session.start_program()
    window = poll("the device window", session.device_window, timeout=20)
    # The desktop matches the class as written; xdotool's search ignores case.
    klass = re.findall(r'"([^"]*)"', session.run(["xprop", "-id", window, "WM_CLASS"]).stdout)
    check(klass[-1:] == [wm_class], f"the device window's class is {klass}, not {wm_class}")
    icon = session.run(["xprop", "-id", window, "_NET_WM_ICON"], check=False).stdout
    # xprop draws an icon it finds as "Icon (48 x 48):" and the picture.
    check(re.search(r"Icon \(\d+ x \d+\)", icon) is not None,
          f"the device window has no icon: {icon.strip()[:80]}")

    autostart = os.path.join(session.config, AUTOSTART_ENTRY)
    poll("the autostart entry", lambda: os.path.exists(autostart), timeout=10)
    exec_value = desktop_entry(autostart)["Exec"]
    want = f'"{os.path.realpath(session.program)}"'
    check(exec_value == want, f"the autostart entry starts {exec_value}, want {want}")

    version = control_fields(deb)["Version"]
    shown = re.compile(rf"\bVersion {re.escape(version)}(?![\d.])")
    poll(f"version {version} on the face",
         lambda: any(shown.search(a["name"]) for a in session.accessibles()),
         timeout=10, interval=0.5)
    check(started.poll() is None, "the program ended")


if __name__ == "__main__":
    sys.exit(run_in_xvfb(start_unpacked, __doc__))
