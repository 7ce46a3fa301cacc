#!/usr/bin/env python3
"""The device operated with the mouse alone, as its user does: an alarm
entered and stored with the cursor keys and "OK", the clock set by hand to
shortly before it, the alarm heard in alarm mode and acknowledged, the window
dragged by its plate, and the program left through "x" and "Ja" with
everything in the settings file.

Usage: device_keys_e2e.py PATH_TO_PROGRAM
"""
import datetime
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import check, poll, read_settings, run_in_xvfb  # noqa: E402
from device_user import (LED_TEST_S, QUIET_PARAMETERS, AudioClock, Device,  # noqa: E402
                         entry, paced, row0_time, seconds_after, shows_alarm,
                         sound_events, steps, write_settings)

TONE_STEP_S = 1.8
CUT_S = 0.5  # the acknowledgement stops the tone at once: well before its end
LEAD_S = 15  # device seconds between setting the clock and the alarm


def proposal_for(now):
    """The alarm entry's proposal at PC time now: its hour, the next full five
    minutes, 00 from minute 55 on (the hour stays)."""
    minute = (now.minute // 5 + 1) * 5
    return now.hour, 0 if minute > 55 else minute


def enter_alarm(device):
    """Enters channel 1, the proposal's hour + 2, its minute, text 1; stores it."""
    before = datetime.datetime.now()
    device.click("Alarmeingabe")
    device.wait_mode("Alarmeingabe")
    channel, hour, minute, text = device.wait_row(1, "a fresh entry", entry)
    after = datetime.datetime.now()
    check((hour, minute) in (proposal_for(before), proposal_for(after)) and channel == 1
          and text == "", f"the entry proposes K{channel} {hour}:{minute} {text!r} "
          f"between {before:%H:%M} and {after:%H:%M}")

    alarm = ((hour + 2) % 24, minute)
    device.click("right")  # to the hour
    device.click("up", times=2)
    device.click("right")  # to the minute, kept
    device.click("right")  # to the text
    device.click("up")
    device.wait_row(1, "the alarm with text 1", shows_alarm("K1", *alarm, "Frühstück"))

    device.click("OK")
    # The stored alarm stays in view a moment before the next entry begins.
    stored = time.monotonic()
    fresh = device.wait_row(1, "the next fresh entry",
                            lambda row: entry(row) and entry(row)[3] == "" and row)
    check(time.monotonic() - stored > 0.5, f"the stored alarm was not shown: {fresh!r}")
    return alarm


def stored_alarms(ini):
    settings = read_settings(ini)
    return {name: section for name, section in settings.items()
            if name.startswith("Alarm-Parameter")
            and section.get("Alarm gesetz", "0").strip() == "1"}


def check_alarm_in_file(ini, alarm, hand_acks):
    alarms = stored_alarms(ini)
    check(len(alarms) == 1, f"{len(alarms)} stored alarms in the settings file, want 1")
    (name, section), = alarms.items()
    got = {key: section.get(key, "").strip() for key in (
        "Alarm-Kanal", "Alarm-Stunde", "Alarm-Minute", "AlarmText-Index", "Alarm ist aktiv",
        "Anz Quittungen")}
    want = {"Alarm-Kanal": "1", "Alarm-Stunde": str(alarm[0]), "Alarm-Minute": str(alarm[1]),
            "AlarmText-Index": "1", "Alarm ist aktiv": "1", "Anz Quittungen": str(hand_acks)}
    check(got == want, f"{name} holds {got}, want {want}")


def set_clock_before(device, alarm):
    """From alarm mode, sets the device clock by hand to LEAD_S before the
    alarm; returns that time and when it was set."""
    device.click("Uhr  stellen")
    device.wait_mode("Uhr  stellen")
    shown = device.wait_row(0, "the time", row0_time)

    # The cursor starts under the hour; each press shows at once.
    set_at = time.monotonic()
    device.click("up", times=2)
    want = ((shown[0] + 2) % 24,) + shown[1:]
    device.wait_row(0, f"the hour up twice: {want}", lambda row: row0_time(row) == want)

    # Up and down set the clock; the time before the last of them bounds
    # how long it has run since.
    start = datetime.datetime(2000, 1, 1, *alarm) - datetime.timedelta(seconds=LEAD_S)
    target = (start.hour, start.minute, start.second)
    for field, modulo in enumerate((24, 60, 60)):
        if field:
            device.click("right")
        key, presses = steps(want[field], target[field], modulo)
        if presses:
            set_at = time.monotonic()
            device.click(key, times=presses)
    device.wait_row(0, f"the set time {target}", lambda row: row0_time(row) == target)

    device.click("OK")
    # Back in alarm mode; the key "Uhr  stellen" stays shown pressed.
    device.wait_led_lit("Alarmbetrieb")
    return target, set_at


def check_runs_from(device, target, set_at):
    def running():
        shown = row0_time((device.rows() or [""])[0])
        if shown is None:
            return None
        ran = seconds_after(shown, target)
        return (shown, ran, time.monotonic() - set_at) if 2 <= ran < 3600 else None
    shown, ran, passed = poll("the set clock to run on two seconds", running, timeout=6,
                              interval=0.2)
    check(ran <= passed + 1, f"the clock shows {shown}, {ran} s after the set {target}, "
          f"but only {passed:.1f} s have passed")


def switch_to_alarm_mode(device, alarm):
    device.click("Alarmbetrieb")
    device.wait_mode("Alarmbetrieb")
    # Alarm mode shows the alarm due next, without the entry's mark.
    device.wait_row(1, "the alarm due next", shows_alarm("", *alarm, "Frühstück"))
    device.wait_row(0, "the count of set alarms", lambda row: row.startswith("01 "))


def hear_and_acknowledge(device, clock, audio, set_at):
    # Only what follows the setting of the clock is listened to.
    since = clock.seconds_now()

    def tones():
        found = [start for start, length in sound_events(audio, since) if length >= 0.5]
        return found if len(found) >= 3 else None
    # Rings at second 1 of its minute; three tones are 2 x 1.8 s more.
    wait = LEAD_S + 1 + 2 * TONE_STEP_S - (time.monotonic() - set_at)
    poll("three alarm tones", tones, timeout=wait + 10, interval=0.25)
    device.click("Alarm Quittieren")
    acknowledged = clock.now()
    time.sleep(TONE_STEP_S + 1)

    events = clock.events(since)
    heard = [(clock.written_at(start), clock.written_at(start + length))
             for start, length in events if length >= 0.5]
    starts = [start for start, _ in heard]
    check(paced(starts, TONE_STEP_S), f"the alarm tones are not {TONE_STEP_S} s apart: {heard}")
    # A tone left to play out would run on for up to its 0.95 s.
    check(heard[-1][1] <= acknowledged + CUT_S,
          f"sound after the acknowledgement at {acknowledged:.2f} s: {heard}")


def leave(device):
    device.click("x")
    def asked():
        found = {a["name"]: a for a in device.accessibles() if a["showing"]}
        return found if all(k in found for k in ("Ja", "Nein", "in Taskleiste")) else None
    question = poll("the exit question", asked, timeout=5, interval=0.1)
    check(question["Nein"]["focused"], "the exit question opened without focus on 'Nein'")
    device.click("Ja")
    code = device.wait_exit()
    check(code == 0, f"the program ended with {code} after 'Ja'")


def check_saved(ini, device, alarm, started, ended):
    settings = read_settings(ini)
    want = {"Last start", "WindowPosition", "Parameter-Record"} | {
        f"Alarm-Parameter{n:02}" for n in range(1, 25)}
    check(set(settings.sections()) == want,
          f"sections saved: {settings.sections()}, want {sorted(want)}")
    last = settings["Last start"]
    check("1:" in last and "2:" in last, f"Last start holds {dict(last)}")
    exit_time = datetime.datetime.strptime(last["2:"].strip(), "%H:%M:%S").time()
    check(started.time() <= exit_time or ended.time() < started.time(),
          f"Last start 2: {exit_time} lies before the start at {started:%H:%M:%S}")
    position = settings["WindowPosition"]
    saved = (int(position["Left"]), int(position["Top"]))
    check(saved == device.pos, f"window position saved as {saved}, the window was at "
          f"{device.pos}")
    check(position.get("Width", "").strip() == "685", f"saved width {dict(position)}")
    record = settings["Parameter-Record"]
    check(record.get("Kanal1-WAV-Index", "").strip() == "5" and
          record.get("Stundengong ein", "").strip() == "0",
          f"the parameter record lost the start's values: {dict(record)}")
    check_alarm_in_file(ini, alarm, hand_acks=1)


def operate_by_mouse(session):
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    ini = write_settings(session, QUIET_PARAMETERS)
    session.accessibles()  # starts the accessibility bus, which the program looks for
    clock = AudioClock(audio)
    started = datetime.datetime.now()
    device = Device(session, session.start_program())
    time.sleep(max(0.0, LED_TEST_S - clock.now()))

    alarm = enter_alarm(device)
    check_alarm_in_file(ini, alarm, hand_acks=0)
    switch_to_alarm_mode(device, alarm)
    target, set_at = set_clock_before(device, alarm)
    check_runs_from(device, target, set_at)
    hear_and_acknowledge(device, clock, audio, set_at)
    clock.stop()
    device.drag(by=(40, 30))
    leave(device)
    check_saved(ini, device, alarm, started, datetime.datetime.now())


def main():
    return run_in_xvfb(operate_by_mouse, __doc__)


if __name__ == "__main__":
    sys.exit(main())
