#!/usr/bin/env python3
"""An alarm that fell due while the program was not running, in the built
program in Xvfb: the program, in alarm mode, is ended by a termination
signal shortly before an alarm, and started again after it on a clock that
libfaketime shifts past the alarm's minute, so no real minute is waited
for. The stand-in notification service on the test's own session bus
receives one notice naming the alarm, and SDL's disk driver hears no tone.

Usage: missed_at_start_e2e.py PATH_TO_PROGRAM
"""
import datetime
import glob
import os
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import SKIP, atspi_python, check, poll, run_in_xvfb  # noqa: E402
from device_user import AudioClock  # noqa: E402
from late_alarms_e2e import (FAKETIME_LIBS, MORGENPILLEN, missed_reports,  # noqa: E402
                             names_the_program, notifications, ringing_notices,
                             settings_value, write_settings)

# The alarm comes at least this long after the test begins: time to start
# the program and end it before the alarm.
LEAD = datetime.timedelta(seconds=45)
# The second start comes this long after the alarm's minute began.
AFTER = datetime.timedelta(seconds=90)
# How soon after the start the report must come, and how long no tone may follow.
REACTION_S = 10
LISTEN_S = 6


def off_over_an_alarm(session):
    libs = glob.glob(FAKETIME_LIBS)
    if not libs:
        print("SKIP: libfaketime is not installed")
        raise SystemExit(SKIP)
    record = os.path.join(session.home, "notifications.jsonl")
    session.start([atspi_python(), os.path.join(HERE, "notification_server.py"), record])
    poll("the notification service", lambda: os.path.exists(record) and
         "ready" in open(record).read(), timeout=10)

    alarm = (datetime.datetime.now() + LEAD + datetime.timedelta(minutes=1)).replace(
        second=0, microsecond=0)
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    write_settings(ini, (alarm, MORGENPILLEN))

    first = session.start_program()
    poll("the device window", session.device_window, timeout=20)
    os.kill(first.pid, signal.SIGTERM)
    check(first.wait(timeout=10) == 0, f"the first run ended with {first.returncode}")
    check(datetime.datetime.now() < alarm - datetime.timedelta(seconds=3),
          "the first run ended too late to end before the alarm")
    check(settings_value(ini, "Last start", "Alarmmodus") == "1",
          "the end did not record the alarm mode")
    check(not missed_reports(record), f"the first start reported: {notifications(record)}")

    # The PC comes back after the alarm's minute: only the second run sees that clock.
    stamp = os.path.join(session.home, "faketime.txt")
    shift = (alarm + AFTER - datetime.datetime.now()).total_seconds()
    with open(stamp, "w") as f:
        f.write(f"+{shift:.0f}\n")
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio, LD_PRELOAD=libs[0],
                       FAKETIME_TIMESTAMP_FILE=stamp, FAKETIME_CACHE_DURATION="1")
    clock = AudioClock(audio)
    second = session.start_program()
    for name in ("LD_PRELOAD", "FAKETIME_TIMESTAMP_FILE", "FAKETIME_CACHE_DURATION"):
        del session.env[name]
    poll("the device window", session.device_window, timeout=20)
    poll("the audio capture", lambda: os.path.exists(audio) and os.path.getsize(audio) > 0,
         timeout=10)

    shown = poll("the report of the missed alarm", lambda: missed_reports(record),
                 timeout=REACTION_S)
    check(len(shown) == 1, f"one report wanted: {shown}")
    notice = shown[0]
    check(notice["summary"] == "Alarm verpasst: Programm lief nicht",
          f"summary: {notice['summary']!r}")
    # An alarm of another date than the start's carries its date.
    date = "" if alarm.date() == (alarm + AFTER).date() else f"{alarm:%d.%m.%Y} "
    check(notice["body"] == f"{date}{alarm:%H:%M} Morgenpillen", f"body: {notice['body']!r}")
    check(notice["hints"].get("resident") is True and notice["timeout"] == 0,
          f"the notification does not stay until dismissed: {notice}")
    check(names_the_program(notice), f"the report does not name the program: {notice}")

    time.sleep(LISTEN_S)
    clock.stop()
    tones = [length for _, length in clock.events() if length >= 0.5]
    check(not tones, f"a tone was heard at the start: {clock.events()}")
    check(not ringing_notices(record), f"an alarm rang at the start: {notifications(record)}")
    check(len(missed_reports(record)) == 1, "the alarm was reported twice")
    check(second.poll() is None, "the program ended")
    check(settings_value(ini, "Alarm-Parameter01", "Geklingelt am") is None,
          "the reported alarm was saved as rung")


def main():
    return run_in_xvfb(off_over_an_alarm, __doc__)


if __name__ == "__main__":
    sys.exit(main())
