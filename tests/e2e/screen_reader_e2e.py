#!/usr/bin/env python3
"""The device operated by keyboard with Orca, Debian's screen reader, and what
Orca speaks: both LCD rows as the device window takes the focus, and again
on "where am I"; an alarm that rings with no notification service on the
bus, and its acknowledgement; an edit in alarm entry; the menu panel opened
by F10, the popup menu opened by Shift+F10; and a setting changed in
"Startparameter", where the arrows choose within a radio group. The program
runs on a clock libfaketime sets shortly before its alarm. Skipped (exit 77)
where Orca, speech-dispatcher, openbox or libfaketime is missing.

Usage: screen_reader_e2e.py PATH_TO_PROGRAM
"""
import datetime
import glob
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import SKIP, check, poll, run_in_xvfb  # noqa: E402
from device_user import LED_TEST_S, MAIN_WINDOW, Device  # noqa: E402
from late_alarms_e2e import FAKETIME_LIBS, MORGENPILLEN, write_settings  # noqa: E402
from screen_reader import ScreenReader, available  # noqa: E402

START_WINDOW = "Startparameter für Tempolaris"
ROLE = re.compile(r"(push button|radio button|check box)( not)?( checked)?\.?$")
# The first of the window's tab stops that is a check box, and its state.
AUTOSTART = "Soll die Uhr automatisch gestartet werden, wenn der PC gestartet wird check box"


# Both rows as the LCD is read: the count, the time and date, the next alarm.
LCD_READ = re.compile(r"^\d\d \d\d:\d\d:\d\d \d\d\.\d\d\.\d{4}, (.*) label\.$")
# The program's clock starts this long before its alarm's minute: time enough
# for Orca to read the window and for the LED test to end first.
BEFORE_ALARM_S = 25
SECONDS = re.compile(r"\d\d:\d\d:\d\d")


def said(reader, text):
    return any(text in s for s in reader.spoken())


def lcd_read(reader, what):
    """Waits until Orca reads both rows; returns row 1 as read."""
    spoken = reader.wait_spoken(what, lambda said: any(LCD_READ.match(s) for s in said))
    return next(LCD_READ.match(s).group(1) for s in spoken if LCD_READ.match(s))


def open_device(session, reader):
    """Starts the program shortly before an alarm; returns the device and
    the alarm's minute on the program's clock, and the real moment it comes."""
    libs = glob.glob(FAKETIME_LIBS)
    now = datetime.datetime.now()
    alarm = (now + datetime.timedelta(seconds=BEFORE_ALARM_S + 60)).replace(second=0,
                                                                          microsecond=0)
    offset = round((alarm - datetime.timedelta(seconds=BEFORE_ALARM_S) - now).total_seconds())
    write_settings(os.path.join(session.config, "Tempolaris", "Tempolaris.ini"),
                   (alarm, MORGENPILLEN))
    session.env.update(LD_PRELOAD=libs[0], FAKETIME=f"+{offset}")
    session.start_program()
    # Only the program runs on the shifted clock.
    for name in ("LD_PRELOAD", "FAKETIME"):
        del session.env[name]
    due = time.monotonic() + BEFORE_ALARM_S
    device = Device(session, session.program)
    # As the desktop does when the window maps or is clicked: the LCD has the
    # focus, and both rows are read.
    session.run(["xdotool", "windowactivate", "--sync", device.window])
    reader.wait_said("Tempolaris frame.", timeout=20)
    row1 = lcd_read(reader, "both rows as the window takes the focus")
    check(row1 == f"{alarm:%H:%M} Morgenpillen", f"row 1 read as {row1!r}")
    # The LED test takes the LEDs, not the keys; wait it out so that every
    # key below meets the device in alarm mode, as a user would.
    poll("the LED test over", lambda: device.led("Alarmbetrieb") == "an",
         timeout=LED_TEST_S + 10, interval=0.2)
    reader.mark()
    return device, alarm, due


def where_am_i(device, reader):
    """Orca's "where am I" reads both rows as they are now, and the running
    clock is not spoken meanwhile."""
    device.key("KP_Enter")
    lcd_read(reader, "both rows on \"where am I\"")
    reader.mark()
    time.sleep(2.5)
    ticks = [s for s in reader.spoken() if SECONDS.search(s)]
    check(not ticks, f"Orca spoke {ticks} as the clock ran")


def ringing(device, reader, alarm, due):
    """With no notification service the alarm is told by the window itself;
    its acknowledgement by the keyboard is told too."""
    words = f"Alarm {alarm:%H:%M} Morgenpillen."
    poll(f"Orca to speak {words!r}", lambda: words in reader.spoken_all(),
         timeout=max(0, due - time.monotonic()) + 15, interval=0.2)
    reader.mark()
    device.key("space")
    reader.wait_said("Alarm quittiert")
    reader.mark()


def alarm_entry(device, reader):
    """Each edit is told as the field and its new value."""
    device.key("4")
    reader.wait_said("Alarmeingabe. K1 ")
    reader.mark()
    device.key("Right")
    hour = reader.wait_spoken("the hour reached", lambda said: any(
        re.match(r"Stunde \d\d\.$", s) for s in said))
    hour = int(next(s for s in hour if s.startswith("Stunde"))[7:9])
    reader.mark()
    device.key("Up")
    reader.wait_said(f"Stunde {(hour + 1) % 24:02d}.")
    reader.mark()
    device.key("3")  # leaves unstored, back to alarm mode
    reader.wait_said("Alarmbetrieb. ")
    reader.mark()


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
        if len(stops) == 2 and "radio button" in stops[-1]:
            arrows_within_the_group(device, reader, stops[-1])
        if AUTOSTART in stops[-1]:
            break
    # The questions label their controls: entering their group reads the
    # group and the one control, not every question at once.
    check("Startoptionen" in stops[-1] and "wird Soll" not in stops[-1],
          f"entering the start options Orca spoke {stops[-1]!r}")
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


def arrows_within_the_group(device, reader, stop):
    """The arrow keys choose the next colour in the group."""
    device.key("Down")
    spoken = reader.wait_spoken("the next colour chosen", lambda said: any(
        "selected radio button" in s for s in said))
    check(" ".join(spoken) != stop, f"Down spoke {spoken} again at {stop!r}")
    reader.mark()


def body(session):
    reader = ScreenReader(session)
    reader.start()
    device, alarm, due = open_device(session, reader)
    where_am_i(device, reader)
    ringing(device, reader, alarm, due)
    alarm_entry(device, reader)
    menus(device, reader)
    start_parameters(device, reader)


def main():
    if not available() or not glob.glob(FAKETIME_LIBS):
        print("SKIP: Orca, speech-dispatcher, openbox or libfaketime is not installed")
        return SKIP
    return run_in_xvfb(body, __doc__)


if __name__ == "__main__":
    sys.exit(main())
