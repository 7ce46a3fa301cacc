#!/usr/bin/env python3
"""The journal end to end: the built program in Xvfb on a clock libfaketime
sets shortly before an alarm. The alarm rings and is acknowledged with the
"Alarm Quittieren" key; its line is in the journal file in the user's data
folder at once. The window "Verlauf", opened from the menu panel, shows
today's cell of that alarm in green, and a screen reader reads it with the
time it was acknowledged. "Exportieren" opens the file dialog; the path
typed there receives the month as CSV, that line among it.

Usage: journal_e2e.py PATH_TO_PROGRAM
"""
import datetime
import glob
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import SKIP, check, poll, run_in_xvfb  # noqa: E402
from device_user import MENU_BUTTONS, Device  # noqa: E402
from late_alarms_e2e import FAKETIME_LIBS, MORGENPILLEN, write_settings  # noqa: E402

BEFORE_ALARM = datetime.timedelta(seconds=12)
SETUP = datetime.timedelta(seconds=8)
RING_S = 3
HAND_GREEN = (0x3C, 0xB0, 0x4A)
ROW_HEAD, DAY_WIDTH, DAY_HEAD, ROW_HEIGHT = 150, 24, 40, 20  # the grid's layout
HEADER = ("Datum,Alarm,Platz,Text,Beginn,Beginn (PC-Zeit),Verspätung (Minuten),Ende,"
          "Beendet um,Ursache")


def journal_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError:
        return []


def acknowledged_alarm_in_journal(session):
    libs = glob.glob(FAKETIME_LIBS)
    if not libs:
        print("SKIP: libfaketime is not installed")
        raise SystemExit(SKIP)
    session.accessibles()  # starts the accessibility bus, which the program looks for
    now = datetime.datetime.now()
    alarm = (now + SETUP + BEFORE_ALARM + datetime.timedelta(minutes=1)).replace(
        second=0, microsecond=0)
    offset = round((alarm - BEFORE_ALARM - now).total_seconds())
    write_settings(os.path.join(session.config, "Tempolaris", "Tempolaris.ini"),
                   (alarm, MORGENPILLEN))
    journal = os.path.join(session.env["XDG_DATA_HOME"], "Tempolaris", "Verlauf.csv")
    session.env.update(LD_PRELOAD=libs[0], FAKETIME=f"+{offset}")
    session.start_program()
    for name in ("LD_PRELOAD", "FAKETIME"):
        del session.env[name]
    device = Device(session, session.started[-1])
    due = time.monotonic() + (alarm - datetime.timedelta(seconds=offset)
                              - datetime.datetime.now()).total_seconds()
    check(not os.path.exists(journal), "the journal was written before any alarm")
    time.sleep(max(0.0, due - time.monotonic() + RING_S))
    device.click("Alarm Quittieren")
    line = poll("the acknowledgement in the journal",
                lambda: [l for l in journal_lines(journal) if "von Hand quittiert (Taste)" in l],
                timeout=5)[0]
    lines = journal_lines(journal)
    check(lines[0] == HEADER, f"the journal's header reads {lines[0]!r}")
    date = f"{alarm:%d.%m.%Y}"
    check(line.startswith(f"{date},{alarm:%H:%M},1,Morgenpillen,{date} {alarm:%H:%M}:0"),
          f"the journal's line reads {line!r}")
    ended = line.split(",")[8]

    device.click("M")
    device.click_at(MENU_BUTTONS["Verlauf"])
    name = f"{alarm:%H:%M} Morgenpillen, {date}: von Hand quittiert um {ended[11:16]}"
    # Table cells are read without their places; the cell of day d of the
    # first alarm lies right of the alarms' names and below the day heads.
    poll(f"the cell {name!r}", lambda: [a for a in device.accessibles() if a["name"] == name],
         timeout=10)
    grid = device.wait_accessible("Alarme nach Tagen", "table", "Verlauf")
    x = grid["extents"][0] + 1 + ROW_HEAD + (alarm.day - 1) * DAY_WIDTH + DAY_WIDTH // 2
    y = grid["extents"][1] + 1 + DAY_HEAD + ROW_HEIGHT // 2
    shot = session.screenshot()
    if os.environ.get("JOURNAL_SHOT"):
        session.run(["import", "-window", "root", os.environ["JOURNAL_SHOT"]])
    colour = shot(x - 8, y)
    row = [shot(grid["extents"][0] + 1 + ROW_HEAD + d * DAY_WIDTH + 4, y) for d in range(31)]
    check(colour == HAND_GREEN, f"today's cell is {colour}, not green; the row: {row}, "
          f"the grid at {grid['extents']}")

    export = os.path.join(session.home, "Ausgabe", "verlauf.csv")
    os.makedirs(os.path.dirname(export))
    device.press(device.wait_accessible("Exportieren", "push button", "Verlauf"))
    poll("the file dialog", lambda: device.window_showing("Verlauf exportieren"), timeout=10)
    device.focus_window("Verlauf exportieren")
    device.key("ctrl+a")
    session.run(["xdotool", "type", "--delay", "20", export])
    device.key("Return")
    poll("the export", lambda: os.path.exists(export), timeout=10)
    exported = journal_lines(export)
    check(exported[0] == HEADER, f"the export's header reads {exported[0]!r}")
    check(line in exported, f"the export lacks the line: {exported}")
    device.wait_accessible(f"Exportiert nach {export}", window="Verlauf")
    print("export:", exported[:3])


if __name__ == "__main__":
    sys.exit(run_in_xvfb(acknowledged_alarm_in_journal, __doc__))
