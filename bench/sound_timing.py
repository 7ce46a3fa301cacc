#!/usr/bin/env python3
"""How evenly the program's sounds keep their beat: the real program in Xvfb
with SDL's disk audio driver, the seconds tick on and an alarm ringing for
about a minute, while another process keeps the second core busy. Onsets are
found sample by sample in the captured stream.

The disk driver paces its stream with sleeps, so a stream second is not a
wall second: tick gaps are judged against their own mean, and each burst of
an alarm tone against its twin one tone (1.8 of that mean) later.

Usage: sound_timing.py PROGRAM
"""
import datetime
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from alarm_sound_e2e import coming_minute, write_settings  # noqa: E402
from device_window_e2e import Failure, poll, run_in_xvfb  # noqa: E402
from recorded_sound import onsets  # noqa: E402

TONE_SOUND = 1  # RSOUND1: three pairs of beeps, six bursts to a tone
TONE_STEPS_PER_TONE = 2
STEP_S = 0.9
TONES = 34  # about a minute of ringing
TICKS_BEFORE_S = 25  # at least this much ticking before the alarm
HOLD_S = 6  # after the last tone the tick waits this long
TICKS_AFTER_S = 20
# Two onsets this close to a second apart are ticks; a tone's bursts never are.
TICK_NEIGHBOUR = (0.95, 1.05)
TWIN_SLACK_S = 0.1


def spread(deviations):
    return {"count": len(deviations),
            "min_ms": round(min(deviations) * 1000, 2) if deviations else None,
            "max_ms": round(max(deviations) * 1000, 2) if deviations else None,
            "within_ms": round(max(abs(d) for d in deviations) * 1000, 2) if deviations else None}


def analyse(starts):
    def near_second(a, b):
        return TICK_NEIGHBOUR[0] <= abs(b - a) <= TICK_NEIGHBOUR[1]

    ticks, bursts = [], []
    for i, t in enumerate(starts):
        neighbours = starts[max(0, i - 1):i] + starts[i + 1:i + 2]
        (ticks if any(near_second(t, n) for n in neighbours) else bursts).append(t)
    tick_gaps = [b - a for a, b in zip(ticks, ticks[1:]) if near_second(a, b)]
    if len(tick_gaps) < 10 or len(bursts) < 10:
        raise Failure(f"{len(tick_gaps)} tick gaps and {len(bursts)} tone bursts found")
    mean_tick = sum(tick_gaps) / len(tick_gaps)
    tone_gap = mean_tick * STEP_S * TONE_STEPS_PER_TONE
    twins = []
    for b in bursts:
        later = [c for c in bursts if abs(c - b - tone_gap) <= TWIN_SLACK_S]
        if later:
            twins.append(min(later, key=lambda c: abs(c - b - tone_gap)) - b - tone_gap)
    return {
        "mean_tick_gap_s": round(mean_tick, 6),
        "tick_gaps_around_mean": spread([g - mean_tick for g in tick_gaps]),
        "tick_gap_range_s": [round(min(tick_gaps), 4), round(max(tick_gaps), 4)],
        "tone_bursts": len(bursts),
        "tone_gaps_around_1.8_mean": spread(twins),
    }


def record(session):
    audio = os.path.join(session.home, "audio.raw")
    session.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    alarm = coming_minute(datetime.datetime.now(), TICKS_BEFORE_S)
    write_settings(os.path.join(session.config, "Tempolaris", "Tempolaris.ini"), alarm, TONES,
                   TONE_SOUND)
    busy = subprocess.Popen(["sh", "-c", "while :; do :; done"])
    try:
        program = session.start_program()
        poll("the device window", session.device_window, timeout=20)
        # The alarm starts at second 1; then its tones, the hold, more ticks.
        end = alarm + datetime.timedelta(
            seconds=1 + STEP_S * TONE_STEPS_PER_TONE * TONES + HOLD_S + TICKS_AFTER_S)
        time.sleep(max(0.0, (end - datetime.datetime.now()).total_seconds()))
        if program.poll() is not None:
            raise Failure("the program ended")
        program.terminate()
        program.wait(timeout=10)
    finally:
        busy.kill()
        busy.wait()
    print(json.dumps(analyse(onsets(audio)), indent=2))


def main():
    return run_in_xvfb(record, __doc__)


if __name__ == "__main__":
    sys.exit(main())
