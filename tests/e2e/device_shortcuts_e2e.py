#!/usr/bin/env python3
"""The device operated from the keyboard: digits 1-4 for the mode keys top to
bottom, arrows for the cursor keys, Return for "OK", Escape to close the exit
question and the menu panel. An alarm entered and stored, "OK" with nothing
entered going back to alarm mode, the clock set, the exit question and the
menu panel dismissed.

Usage: device_shortcuts_e2e.py PATH_TO_PROGRAM
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import check, poll, read_settings, run_in_xvfb  # noqa: E402
from device_user import (LED_TEST_S, QUIET_PARAMETERS, Device, entry, row0_time,  # noqa: E402
                         seconds_after, shows_alarm, write_settings)

BACK = "      zurück            "


def store_alarm(device, ini):
    device.key("4")
    device.wait_mode("Alarmeingabe")
    _, hour, minute, _ = device.wait_row(1, "a fresh entry", entry)
    # Channel up, hour down, on to the text, text 1.
    device.key("Up", "Right", "Down", "Right", "Right", "Up")
    alarm = ((hour - 1) % 24, minute)
    device.wait_row(1, "the alarm with text 1", shows_alarm("K2", *alarm, "Frühstück"))
    device.key("Return")
    device.wait_row(1, "the next fresh entry", lambda row: entry(row) and entry(row)[3] == "")

    sections = [s for name, s in read_settings(ini).items()
                if s.get("Alarm gesetz", "").strip() == "1"]
    check(len(sections) == 1, f"{len(sections)} alarms stored in the settings file, want 1")
    got = tuple(sections[0].get(k, "").strip() for k in (
        "Alarm-Kanal", "Alarm-Stunde", "Alarm-Minute", "AlarmText-Index"))
    check(got == ("2", str(alarm[0]), str(alarm[1]), "1"),
          f"the stored alarm reads channel, hour, minute, text {got}")
    return alarm


def switch_modes(device, alarm):
    device.key("3")
    device.wait_mode("Alarmbetrieb")
    device.wait_row(1, "the alarm due next", shows_alarm("", *alarm, "Frühstück"))

    # "OK" before any cursor key leaves alarm entry for alarm mode.
    device.key("4")
    device.wait_mode("Alarmeingabe")
    # "zurück" shows for a second only: watched, not polled.
    seen = device.watch_rows(seconds=2.5)
    device.key("Return")
    rows1 = [rows[1] for rows in seen()]
    check(BACK in rows1, f"row 1 showed {rows1} after Return, not {BACK!r}")
    device.wait_mode("Alarmbetrieb")

    device.key("1")
    device.wait_mode("Uhrenbetrieb")
    device.wait_row(1, "'Alarm-Modus ist aus'", lambda row: row.strip() == "Alarm-Modus ist aus")


def set_clock(device):
    device.key("2")
    device.wait_mode("Uhr  stellen")
    shown = device.wait_row(0, "the time", row0_time)
    device.key("Up")
    want = ((shown[0] + 1) % 24,) + shown[1:]
    device.wait_row(0, f"the hour up: {want}", lambda row: row0_time(row) == want)
    device.key("Return")
    # Back in clock mode (the key "Uhr  stellen" still looks pressed and the
    # clock-mode LED blinks), which says that an alarm is set but off; the
    # clock runs on from the set hour.
    device.wait_row(1, "'Alarm-Modus ist aus'", lambda row: row.strip() == "Alarm-Modus ist aus")
    device.wait_row(0, f"the clock running from {want}",
                    lambda row: row0_time(row) and 1 <= seconds_after(row0_time(row), want) <= 10)


def escape_closes(device, opener, shown_by):
    """Escape closes what the side-strip button opener opened."""
    device.click(opener)
    poll(f"{shown_by!r} shown after {opener!r}", lambda: device.showing(shown_by), timeout=5,
         interval=0.1)
    device.focus()
    device.key("Escape")
    poll(f"{shown_by!r} hidden after Escape", lambda: not device.showing(shown_by), timeout=5,
         interval=0.1)
    check(device.program.poll() is None, "Escape ended the program")


def operate_by_keyboard(session):
    ini = write_settings(session, QUIET_PARAMETERS)
    session.accessibles()  # starts the accessibility bus, which the program looks for
    started = time.monotonic()
    device = Device(session, session.start_program())
    time.sleep(max(0.0, started + LED_TEST_S - time.monotonic()))
    device.focus()

    alarm = store_alarm(device, ini)
    switch_modes(device, alarm)
    set_clock(device)
    escape_closes(device, "x", "Ja")  # the exit question
    escape_closes(device, "M", "Hilfe")  # the menu panel


def main():
    return run_in_xvfb(operate_by_keyboard, __doc__)


if __name__ == "__main__":
    sys.exit(main())
