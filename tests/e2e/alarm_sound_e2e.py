#!/usr/bin/env python3
"""What a user hears: the built program in Xvfb with SDL's disk audio driver
capturing its output. An alarm set for the coming minute in alarm mode, with
the seconds tick on: the tick once a second, then the alarm tone every 1.8 s,
twelve times, then the tick again; the settings file then counts one
self-acknowledgement.

Usage: alarm_sound_e2e.py PATH_TO_PROGRAM
"""
import array
import datetime
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import check, poll, read_settings, run_in_xvfb  # noqa: E402

RATE = 48000  # the player's output: 16-bit stereo at 48 kHz
FRAME = RATE // 200  # 5 ms
LOUD = 800  # peak of a frame that carries sound
TONES = 12
TONE_SOUND = 5  # RSOUND5, 0.95 s: a gap of silence between its tones


def write_settings(path, alarm):
    lines = [
        "[Parameter-Record]",
        "Start-Option1    =1", "Start-Option2    =1", "Start-Option3    =1",
        "Stundengong ein  =0", "Autostart        =0", "Al-Autoqu-Anz    =12",
        f"Kanal1-WAV-Index ={TONE_SOUND}",
        "[Alarm-Parameter01]",
        f"Time-Sortierung={alarm.hour * 60 + alarm.minute}", "Alarm ist aktiv=1",
        "Alarm-Kanal    =1", f"Alarm-Stunde   ={alarm.hour}", f"Alarm-Minute   ={alarm.minute}",
        "Alarm gesetz   =1",
    ]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def coming_minute(now):
    """A minute that leaves a few seconds of ticks before the alarm starts."""
    minute = (now + datetime.timedelta(minutes=1)).replace(second=0, microsecond=0)
    if (minute - now).total_seconds() < 6:
        minute += datetime.timedelta(minutes=1)
    return minute


def sound_events(raw):
    """(start, length) in seconds of each stretch of sound; gaps under 150 ms join."""
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) - len(raw) % 4])
    if sys.byteorder != "little":
        samples.byteswap()
    loud = []
    for start in range(0, len(samples) // 2 - FRAME, FRAME):
        chunk = samples[2 * start:2 * (start + FRAME)]
        loud.append(max(max(chunk), -min(chunk)) > LOUD)
    events, begin, last = [], None, None
    join = 30  # frames of 5 ms
    for i, on in enumerate(loud):
        if not on:
            continue
        if begin is None or i - last > join:
            if begin is not None:
                events.append((begin, last + 1))
            begin = i
        last = i
    if begin is not None:
        events.append((begin, last + 1))
    return [(b * FRAME / RATE, (e - b) * FRAME / RATE) for b, e in events]


def spacing_ok(times, step, slack=0.06):
    return all(abs((b - a) - step) <= slack for a, b in zip(times, times[1:]))


def hear_alarm(session):
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    now = datetime.datetime.now()
    alarm = coming_minute(now)
    write_settings(ini, alarm)

    program = session.start_program()
    poll("the device window", session.device_window, timeout=20)
    # Start at second 1 of the minute, 12 tones 1.8 s apart, then 6 s of hold.
    end = alarm + datetime.timedelta(seconds=1 + 0.9 * 2 * TONES + 6 + 4)
    time.sleep(max(0.0, (end - datetime.datetime.now()).total_seconds()))
    check(program.poll() is None, "the program ended")

    with open(audio, "rb") as f:
        events = sound_events(f.read())
    ticks = [start for start, length in events if length < 0.15]
    tones = [start for start, length in events if length >= 0.5]
    check(len(tones) == TONES, f"{len(tones)} alarm tones heard, want {TONES}: {events}")
    check(spacing_ok(tones, 1.8), f"alarm tones not 1.8 s apart: {tones}")
    before = [t for t in ticks if t < tones[0]]
    after = [t for t in ticks if t > tones[-1]]
    check(len(before) >= 3 and spacing_ok(before, 1.0),
          f"no seconds tick once a second before the alarm: {before}")
    check(not [t for t in ticks if tones[0] < t < tones[-1]], "a seconds tick during the alarm")
    check(len(after) >= 2 and spacing_ok(after, 1.0),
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
