#!/usr/bin/env python3
"""Alarms the PC slept through, in the built program in Xvfb under a shifted
clock: libfaketime, stepped through its timestamp file, moves the wall clock
and the boot-time clock together, as a suspend does. Over one suspend, an
alarm 10 minutes late rings at once (heard with SDL's disk driver) and one
3 hours late does not ring and is reported in a desktop notification, seen
by a stand-in notification service on the test's own session bus. The late
alarm shows a notification of its own while it rings, whose "Quittieren"
acknowledges it by hand, in the settings file, and takes the notification away.

Usage: late_alarms_e2e.py PATH_TO_PROGRAM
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
from device_user import AudioClock  # noqa: E402

FAKETIME_LIBS = "/usr/lib/*/faketime/libfaketimeMT.so.1"
TONE_SOUND = 5  # RSOUND5, 0.95 s
MORGENPILLEN, FRUEHSTUECK = 9, 1
# The missed alarm comes this soon after the program is up, the suspend before it.
LEAD = datetime.timedelta(seconds=40)
MISSED_LATE = datetime.timedelta(hours=3)
RUNG_LATE = datetime.timedelta(minutes=10)
# How soon after waking the late alarm's first tone and the report must come.
REACTION_S = 8
ACKNOWLEDGE_ACTION = "quittieren"
ALARM_CATEGORY = "x-tempolaris.alarm"


def alarm_lines(number, when, text):
    return [
        f"[Alarm-Parameter{number:02d}]",
        f"Time-Sortierung={when.hour * 60 + when.minute}", "Alarm ist aktiv=1",
        "Alarm-Kanal    =1", f"Alarm-Stunde   ={when.hour}", f"Alarm-Minute   ={when.minute}",
        f"AlarmText-Index={text}", "Alarm gesetz   =1",
    ]


def write_settings(path, *alarms):
    """alarms: (time, text index) of each, in slots from 1 on."""
    lines = [
        "[Parameter-Record]",
        "Start-Option1    =1", "Start-Option2    =1", "Start-Option3    =0",
        "Stundengong ein  =0", "Autostart        =0", "Al-Autoqu-Anz    =12",
        f"Kanal1-WAV-Index ={TONE_SOUND}",
    ]
    for slot, (when, text) in enumerate(alarms, start=1):
        lines += alarm_lines(slot, when, text)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def notifications(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    return [json.loads(line) for line in lines if line.startswith("{")]


def missed_reports(path):
    return [n for n in notifications(path) if n.get("summary", "").startswith("Alarm verpasst")]


def ringing_notices(path):
    return [n for n in notifications(path) if n.get("hints", {}).get("category") == ALARM_CATEGORY]


def names_the_program(notice):
    """The desktop entry's id, which names the icon too."""
    entry = notice["hints"].get("desktop-entry", "")
    return entry.endswith("tempolaris") and notice["icon"] == entry


def settings_value(ini, section, key):
    """The value of key in section of the settings file, None without it."""
    with open(ini, encoding="cp1252") as f:
        text = f.read()
    if f"[{section}]" not in text:
        return None
    block = text.split(f"[{section}]", 1)[1].split("\n[", 1)[0]
    for line in block.splitlines():
        if line.split("=", 1)[0].strip() == key:
            return line.split("=", 1)[1].strip()
    return None


def sleep_through_alarms(session):
    libs = glob.glob(FAKETIME_LIBS)
    if not libs:
        print("SKIP: libfaketime is not installed")
        raise SystemExit(SKIP)
    record = os.path.join(session.home, "notifications.jsonl")
    trigger = os.path.join(session.home, "invoke.txt")
    session.start([atspi_python(), os.path.join(HERE, "notification_server.py"), record, trigger])
    poll("the notification service", lambda: os.path.exists(record) and
         "ready" in open(record).read(), timeout=10)

    stamp = os.path.join(session.home, "faketime.txt")
    with open(stamp, "w") as f:
        f.write("+0\n")
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio, LD_PRELOAD=libs[0],
                       FAKETIME_TIMESTAMP_FILE=stamp, FAKETIME_CACHE_DURATION="1")

    now = datetime.datetime.now()
    missed = (now + LEAD + datetime.timedelta(minutes=1)).replace(second=0, microsecond=0)
    wake = missed + MISSED_LATE + datetime.timedelta(seconds=5)
    rung = wake - RUNG_LATE
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    write_settings(ini, (missed, MORGENPILLEN), (rung, FRUEHSTUECK))

    clock = AudioClock(audio)
    program = session.start_program()
    # Only the program runs on the shifted clock.
    for name in ("LD_PRELOAD", "FAKETIME_TIMESTAMP_FILE", "FAKETIME_CACHE_DURATION"):
        del session.env[name]
    poll("the device window", session.device_window, timeout=20)
    check(datetime.datetime.now() < missed - datetime.timedelta(seconds=5),
          "the program came up too late to sleep before the first alarm")
    # The suspend: both clocks jump to the wake-up time.
    slept = (wake - datetime.datetime.now()).total_seconds()
    woke_at = time.monotonic() - clock.started
    with open(stamp, "w") as f:
        f.write(f"+{slept:.0f}\n")

    shown = poll("the missed alarm's notification", lambda: missed_reports(record),
                 timeout=REACTION_S + 2)
    check(program.poll() is None, "the program ended")
    check(len(shown) == 1, f"one notification wanted: {shown}")
    notice = shown[0]
    check(notice["summary"] == "Alarm verpasst: PC im Ruhezustand",
          f"summary: {notice['summary']!r}")
    # An alarm of another date than the wake-up's carries its date.
    date = "" if missed.date() == wake.date() else f"{missed:%d.%m.%Y} "
    check(notice["body"] == f"{date}{missed:%H:%M} Morgenpillen", f"body: {notice['body']!r}")
    check(notice["hints"].get("resident") is True and notice["timeout"] == 0,
          f"the notification does not stay until dismissed: {notice}")
    check(names_the_program(notice), f"the report does not name the program: {notice}")

    time.sleep(REACTION_S)
    clock.stop()
    tones = [clock.written_at(start) for start, length in clock.events() if length >= 0.5]
    check(len(tones) >= 3, f"the late alarm was not heard: {clock.events()}")
    check(tones[0] - woke_at < REACTION_S,
          f"the late alarm began {tones[0] - woke_at:.1f} s after waking")
    check(len(missed_reports(record)) == 1, "the alarm that rang late was reported too")

    ringing = ringing_notices(record)
    check(len(ringing) == 1, f"one notice of the ringing alarm wanted: {notifications(record)}")
    notice = ringing[0]
    check((notice["summary"], notice["body"]) == (f"Alarm {rung:%H:%M}", "Frühstück"),
          f"the ringing alarm's notice: {notice}")
    check(ACKNOWLEDGE_ACTION in notice["actions"] and "Quittieren" in notice["actions"],
          f"no action 'Quittieren': {notice['actions']}")
    check(notice["hints"].get("resident") is True and notice["hints"].get("urgency") == 2
          and notice["timeout"] == 0, f"the notice does not stay: {notice}")
    check(names_the_program(notice), f"the notice does not name the program: {notice}")
    # Whole or not at all: the service polls for the file.
    with open(trigger + ".new", "w") as f:
        f.write(f"{notice['id']} {ACKNOWLEDGE_ACTION}\n")
    os.replace(trigger + ".new", trigger)
    poll("one acknowledgement by hand in the settings file",
         lambda: settings_value(ini, "Alarm-Parameter02", "Anz Quittungen") == "1", timeout=5)
    poll("the notice withdrawn", lambda: {"closed": notice["id"]} in notifications(record),
         timeout=5)
    check(program.poll() is None, "the program ended")


def main():
    return run_in_xvfb(sleep_through_alarms, __doc__)


if __name__ == "__main__":
    sys.exit(main())
