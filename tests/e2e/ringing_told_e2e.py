#!/usr/bin/env python3
"""A user who hears the desktop through a screen reader is told that an
alarm rings, and which, by the program's own accessible objects, with no
notification service on the bus at all. The built program runs in Xvfb on a
clock libfaketime sets shortly before an alarm; a listener on the
accessibility bus stands in for the screen reader and records what it would
speak from. As the alarm starts, a notification comes to show whose label
says "Alarm HH:MM Morgenpillen" (a reader speaks a notification's labels as
it comes to show); it is told after the device window, come forward to
ring, was last activated, which a reader announces itself, dropping what it
was saying; "Alarm Quittieren", pressed as a reader presses it, hides it.

Usage: ringing_told_e2e.py PATH_TO_PROGRAM
"""
import datetime
import glob
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import SKIP, atspi_python, check, poll, run_in_xvfb  # noqa: E402
from late_alarms_e2e import FAKETIME_LIBS, MORGENPILLEN, write_settings  # noqa: E402

# The program starts on a clock this long before the alarm's minute.
BEFORE_ALARM = datetime.timedelta(seconds=15)
# At least this long from now to the start: the listener and Xvfb come first.
SETUP = datetime.timedelta(seconds=20)
# What the program does as the alarm starts is over by then.
SETTLE_S = 0.5
# How soon after its minute began the alarm must be told.
REACTION_S = 8


def recorded(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    return [json.loads(line) for line in lines if line.startswith("{")]


def told(events, words):
    """The showing events of notifications whose labels say words."""
    return [e for e in events
            if e["type"] == "object:state-changed:showing" and e.get("role") == "notification"
            and e["detail1"] == 1 and words in e.get("labels", [])]


def window_moves(events, full=False):
    """The device window's activations and leavings, in order."""
    moves = [e for e in events if e["type"] in ("window:activate", "window:deactivate")
             and e.get("name") == "Tempolaris"]
    return moves if full else [e["type"] for e in moves]


def told_after_activation(events, words):
    """The moment words were last told, if no activation of the device window
    came after it; else None."""
    said = told(events, words)
    activations = [e["t"] for e in window_moves(events, full=True)
                   if e["type"] == "window:activate"]
    if not said:
        return None
    last = max(e["t"] for e in said)
    return last if not activations or last >= max(activations) else None


def alarm_told_without_notifications(session):
    libs = glob.glob(FAKETIME_LIBS)
    if not libs:
        print("SKIP: libfaketime is not installed")
        raise SystemExit(SKIP)
    events_path = os.path.join(session.home, "events.jsonl")
    session.start([atspi_python(), os.path.join(HERE, "atspi_events.py"), "tempolaris",
                   events_path])
    poll("the listener", lambda: os.path.exists(events_path) and
         "ready" in open(events_path).read(), timeout=15)

    now = datetime.datetime.now()
    alarm = (now + SETUP + BEFORE_ALARM + datetime.timedelta(minutes=1)).replace(
        second=0, microsecond=0)
    offset = round((alarm - BEFORE_ALARM - now).total_seconds())
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    write_settings(ini, (alarm, MORGENPILLEN))
    session.env.update(LD_PRELOAD=libs[0], FAKETIME=f"+{offset}")
    session.start_program()
    # Only the program runs on the shifted clock.
    for name in ("LD_PRELOAD", "FAKETIME"):
        del session.env[name]
    poll("the device window", session.device_window, timeout=20)
    # The real moment the program's clock reaches the alarm's minute.
    due = time.monotonic() + (alarm - datetime.timedelta(seconds=offset)
                              - datetime.datetime.now()).total_seconds()
    check(due - time.monotonic() > 2, "the program came up too late before its alarm")

    words = f"Alarm {alarm:%H:%M} Morgenpillen"
    time.sleep(max(0.0, due - time.monotonic() - 1))
    check(not told(recorded(events_path), words), "the alarm was told before it rang")
    poll(f"{words!r} told", lambda: told(recorded(events_path), words), timeout=REACTION_S + 1)
    check(time.monotonic() - due < REACTION_S + 1, "the alarm was told late")
    # A window that comes forward is announced by the reader, which drops what
    # it was saying: the alarm must be told after the window's last activation.
    try:
        poll("the alarm told after the window's activation",
             lambda: told_after_activation(recorded(events_path), words), timeout=5)
        time.sleep(SETTLE_S)
        last_told = told_after_activation(recorded(events_path), words)
        check(last_told is not None, "the window was activated after the alarm was told")
    finally:
        print("what a reader got:", [
            (round(e["t"] - due, 3), e["type"], e.get("role"), e.get("name"), e.get("detail1"))
            for e in recorded(events_path) if "t" in e and e["t"] > due - 30])

    session.run([atspi_python(), os.path.join(HERE, "atspi_press.py"), "tempolaris",
                 "Tempolaris", "Alarm Quittieren"])
    poll("the notification hidden", lambda: any(
        e["type"] == "object:state-changed:showing" and e.get("role") == "notification"
        and e["detail1"] == 0 and e["t"] > last_told for e in recorded(events_path)),
        timeout=5)


if __name__ == "__main__":
    sys.exit(run_in_xvfb(alarm_told_without_notifications, __doc__))
