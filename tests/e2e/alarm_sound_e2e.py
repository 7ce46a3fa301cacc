#!/usr/bin/env python3
"""What a user hears: the built program in Xvfb with SDL's disk audio driver
capturing its output. An alarm set for the coming minute in alarm mode, with
the seconds tick on: the tick once a second, then the alarm tone every 1.8 s,
twelve times, then the tick again; the settings file then counts one
self-acknowledgement.

Usage: alarm_sound_e2e.py PATH_TO_PROGRAM
"""
import datetime
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import check, poll, read_settings, run_in_xvfb  # noqa: E402
from device_user import AudioClock, paced  # noqa: E402

TONES = 12
TONE_SOUND = 5  # RSOUND5, 0.95 s: a gap of silence between its tones


def write_settings(path, alarm, tones=TONES, sound=TONE_SOUND):
    lines = [
        "[Parameter-Record]",
        "Start-Option1    =1", "Start-Option2    =1", "Start-Option3    =1",
        "Stundengong ein  =0", "Autostart        =0", f"Al-Autoqu-Anz    ={tones}",
        f"Kanal1-WAV-Index ={sound}",
        "[Alarm-Parameter01]",
        f"Time-Sortierung={alarm.hour * 60 + alarm.minute}", "Alarm ist aktiv=1",
        "Alarm-Kanal    =1", f"Alarm-Stunde   ={alarm.hour}", f"Alarm-Minute   ={alarm.minute}",
        "Alarm gesetz   =1",
    ]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def coming_minute(now, ticks_before_s=6):
    """A minute that leaves some seconds of ticks before the alarm starts."""
    minute = (now + datetime.timedelta(minutes=1)).replace(second=0, microsecond=0)
    if (minute - now).total_seconds() < ticks_before_s:
        minute += datetime.timedelta(minutes=1)
    return minute


def hear_alarm(session):
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    now = datetime.datetime.now()
    alarm = coming_minute(now)
    write_settings(ini, alarm)

    clock = AudioClock(audio)
    program = session.start_program()
    poll("the device window", session.device_window, timeout=20)
    # Start at second 1 of the minute, 12 tones 1.8 s apart, then 6 s of hold.
    end = alarm + datetime.timedelta(seconds=1 + 0.9 * 2 * TONES + 6 + 4)
    time.sleep(max(0.0, (end - datetime.datetime.now()).total_seconds()))
    check(program.poll() is None, "the program ended")
    clock.stop()

    events = clock.events()
    heard = lambda starts: [clock.written_at(start) for start in starts]
    ticks = heard(start for start, length in events if length < 0.15)
    tones = heard(start for start, length in events if length >= 0.5)
    check(len(tones) == TONES, f"{len(tones)} alarm tones heard, want {TONES}: {events}")
    check(paced(tones, 1.8), f"alarm tones not 1.8 s apart: {tones}")
    before = [t for t in ticks if t < tones[0]]
    after = [t for t in ticks if t > tones[-1]]
    check(len(before) >= 3 and paced(before, 1.0),
          f"no seconds tick once a second before the alarm: {before}")
    check(not [t for t in ticks if tones[0] < t < tones[-1]], "a seconds tick during the alarm")
    check(len(after) >= 2 and paced(after, 1.0),
          f"the seconds tick did not come back after the alarm: {after}")
    check(after[0] - tones[-1] > 5.5, "the tick came back before the last tone could play out")

    counts = read_settings(ini)["Alarm-Parameter01"]
    check(counts.get("Anz Auto-Quitt", "").strip() == "1",
          f"auto acknowledgements in the settings file: {dict(counts)}")
    check(counts.get("Anz Quittungen", "").strip() == "0", "a hand acknowledgement was counted")


def main():
    return run_in_xvfb(hear_alarm, __doc__)


if __name__ == "__main__":
    sys.exit(main())
