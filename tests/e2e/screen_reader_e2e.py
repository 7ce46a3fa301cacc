#!/usr/bin/env python3
"""The device operated by keyboard with Orca, Debian's screen reader, and what
Orca speaks: the device window as it takes the focus, the menu panel opened
by F10, the popup menu opened by Shift+F10, and a setting changed in
"Startparameter". Skipped (exit 77) where Orca, speech-dispatcher or openbox
is missing.

Usage: screen_reader_e2e.py PATH_TO_PROGRAM
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import SKIP, check, poll, run_in_xvfb  # noqa: E402
from device_user import LED_TEST_S, MAIN_WINDOW, Device  # noqa: E402
from screen_reader import ScreenReader, available  # noqa: E402

START_WINDOW = "Startparameter für Tempolaris"
ROLE = re.compile(r"(push button|radio button|check box)( not)?( checked)?\.?$")
# The first of the window's tab stops that is a check box, and its state.
AUTOSTART = "Soll die Uhr automatisch gestartet werden, wenn der PC gestartet wird check box"


def said(reader, text):
    return any(text in s for s in reader.spoken())


def open_device(session, reader):
    session.start_program()
    device = Device(session, session.program)
    # As the desktop does when the window maps or is clicked.
    session.run(["xdotool", "windowactivate", "--sync", device.window])
    reader.wait_said("Tempolaris frame.", timeout=20)
    # The LED test takes the LEDs, not the keys; wait it out so that every
    # key below meets the device in clock mode, as a user would.
    poll("the LED test over", lambda: device.led("Uhrenbetrieb") == "an",
         timeout=LED_TEST_S + 10, interval=0.2)
    reader.mark()
    return device


def menus(device, reader):
    device.key("F10")
    reader.wait_said("Hilfe.")  # the first entry, now focused
    device.key("Escape")
    # What Orca says as the focus returns depends on whether the desktop
    # re-activates the window: only the closing is waited for.
    poll("the menu panel closed", lambda: not device.find("Hilfe", "menu item", MAIN_WINDOW),
         timeout=5)
    reader.mark()

    device.key("shift+F10")
    reader.wait_said("Bedienung.")  # the popup's first entry, now focused
    device.key("Escape")
    poll("the popup menu closed", lambda: not device.find("Bedienung"), timeout=5)
    reader.mark()


def start_parameters(device, reader):
    device.key("F10")
    reader.wait_said("Hilfe.")
    device.key("Tab")
    reader.wait_said("Startparamenter.")
    reader.mark()
    device.key("Return")
    reader.wait_said(f"{START_WINDOW} frame.")
    reader.wait_said("Abbr push button.")
    reader.mark()

    # Tab stops once in each colour group, on the chosen colour. Orca speaks
    # a stop in several utterances (the group entered, the labels, the
    # control); the control's role closes it.
    stops = []
    for _ in range(6):
        device.key("Tab")
        spoken = reader.wait_spoken("the next tab stop",
                                    lambda said: any(ROLE.search(s) for s in said))
        stops.append(" ".join(spoken))
        reader.mark()
        if AUTOSTART in stops[-1]:
            break
    check(AUTOSTART in stops[-1], f"Tab never reached Autostart; Orca spoke {stops}")
    radios = [s for s in stops if "radio button" in s]
    check(len(radios) == 2 and all("selected radio button" in s and "not selected" not in s
                                   for s in radios),
          f"Tab stopped at {radios} in the colour groups, want the chosen one of each")

    was_checked = "not checked" not in stops[-1]
    device.key("space")
    now = "not checked" if was_checked else "checked"
    reader.wait_spoken(f"Autostart {now}", lambda s: any(t.strip(". ") == now for t in s)
                       or any(t.endswith(f"check box {now}.") for t in s))
    reader.mark()
    device.key("Escape")  # leaves as "Abbr" does
    poll(f"{START_WINDOW!r} closed", lambda: device.window_showing(START_WINDOW) is None,
         timeout=5)


def body(session):
    reader = ScreenReader(session)
    reader.start()
    device = open_device(session, reader)
    menus(device, reader)
    start_parameters(device, reader)


def main():
    if not available():
        print("SKIP: Orca, speech-dispatcher or openbox is not installed")
        return SKIP
    return run_in_xvfb(body, __doc__)


if __name__ == "__main__":
    sys.exit(main())
