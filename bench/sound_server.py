#!/usr/bin/env python3
"""The program's sounds through a real sound server: PulseAudio from Debian,
started as a user-level daemon of its own (as nobody) with a null sink at
48 kHz, whose monitor is recorded.

1. The beat: the program in Xvfb with the seconds tick on and an alarm
   ringing for about a minute, the other core busy; tick gaps against 1 s,
   the gaps between the tones' first bursts against 1.8 s (the null sink
   keeps the system clock's time), each onset timed by when its monitor
   chunk arrived.
2. CPU per idle minute with the tick on, side by side in one run: the program
   on one server, a minimal SDL2 client playing silence at SDL's default
   buffer on another; each process and each server measured alone.
3. Clicks: the player alone (bench_clicks) asked for the key click at once,
   as a key press asks; from each request to the click's first sample on the
   sink, found on the monitor's clock. The first click after a pause of more
   than three seconds opens the short stream again.

Usage: sound_server.py PROGRAM SDL_SILENCE CLICKS
(BENCH_PARTS=beat,cpu,clicks chooses the parts.)
"""
import datetime
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from alarm_sound_e2e import coming_minute, write_settings  # noqa: E402
from device_window_e2e import OWN_HOME_VAR, Session, make_home, poll, run_on_own_bus  # noqa: E402
from pulse_server import PulseServer, Recorder  # noqa: E402
from measure import cpu_seconds  # noqa: E402
import measure  # noqa: E402
from sound_timing import (HOLD_S, STEP_S, TICK_NEIGHBOUR, TICKS_AFTER_S, TICKS_BEFORE_S,  # noqa: E402
                          TONE_SOUND, TONE_STEPS_PER_TONE, TONES, TWIN_SLACK_S, spread)
from recorded_sound import onsets  # noqa: E402

SETTLE_S = 10
IDLE_S = 60
CLICK_GAPS_MS = [4000] + [1500] * 10 + [5000] + [1500] * 3 + [5000] + [1500] * 3
CLICK_MATCH_S = 0.5
# Within a tone its bursts are at most 0.39 s apart; a tone's last and the
# next one's first 0.54 s.
TONE_PAUSE_S = 0.47


def beat_settings(session, tick_on_only=False):
    path = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    if tick_on_only:
        measure.write_settings(session, tick_on=True)
        return None
    alarm = coming_minute(datetime.datetime.now(), TICKS_BEFORE_S)
    write_settings(path, alarm, TONES, TONE_SOUND)
    return alarm


def the_beat(program, server):
    session = Session(program, home=make_home(parent=os.environ[OWN_HOME_VAR]))
    session.env.update(server.env)
    audio = os.path.join(session.home, "monitor.raw")
    busy = subprocess.Popen(["sh", "-c", "while :; do :; done"])
    try:
        session.start_xvfb()
        alarm = beat_settings(session)
        recorder = Recorder(server, audio)
        started = time.clock_gettime(time.CLOCK_BOOTTIME)
        proc = session.start_program()
        poll("the device window", session.device_window, timeout=20)
        end = alarm + datetime.timedelta(
            seconds=1 + STEP_S * TONE_STEPS_PER_TONE * TONES + HOLD_S + TICKS_AFTER_S)
        time.sleep(max(0.0, (end - datetime.datetime.now()).total_seconds()))
        proc.terminate()
        proc.wait(timeout=10)
        recorder.close()
    finally:
        busy.kill()
        busy.wait()
        session.close()
    beat = beat_on_the_monitor(recorder, onsets(audio))
    beat["first_tick_after_start_s"] = round(beat.pop("first_tick") - started, 2)
    return beat


def beat_on_the_monitor(recorder, starts):
    """Each onset when it was heard (the monitor's frames alone skip when
    the sink's inputs come and go): tick gaps against 1 s; each alarm tone's
    first burst against the tone before, 1.8 s."""
    heard = [h for h in (recorder.heard_at(t) for t in starts) if h is not None]

    def near_second(a, b):
        return TICK_NEIGHBOUR[0] <= abs(b - a) <= TICK_NEIGHBOUR[1]

    ticks, bursts = [], []
    for i, t in enumerate(heard):
        neighbours = heard[max(0, i - 1):i] + heard[i + 1:i + 2]
        (ticks if any(near_second(t, n) for n in neighbours) else bursts).append(t)
    tick_gaps = [b - a for a, b in zip(ticks, ticks[1:]) if near_second(a, b)]
    tone_gap = STEP_S * TONE_STEPS_PER_TONE
    firsts = [b for i, b in enumerate(bursts) if i == 0 or b - bursts[i - 1] > TONE_PAUSE_S]
    tone_gaps = [b - a - tone_gap for a, b in zip(firsts, firsts[1:])
                 if abs(b - a - tone_gap) <= TWIN_SLACK_S]
    return {"tick_gaps_around_1s": spread([g - 1 for g in tick_gaps]),
            "first_tick": ticks[0] if ticks else None,
            "first_tick_gaps_s": [round(g, 4) for g in tick_gaps[:3]],
            "tones": len(firsts),
            "tone_gaps_around_1.8s": spread(tone_gaps)}


def idle_cpu(program, silence, server, other):
    session = Session(program, home=make_home(parent=os.environ[OWN_HOME_VAR]))
    session.env.update(server.env)
    try:
        session.start_xvfb()
        beat_settings(session, tick_on_only=True)
        proc = session.start_program()
        poll("the device window", session.device_window, timeout=20)
        client = subprocess.Popen([silence], env={**os.environ, **other.env})
        time.sleep(SETTLE_S)
        pids = {"program": proc.pid, "program_server": server.proc.pid,
                "sdl_client": client.pid, "sdl_client_server": other.proc.pid}
        # setpriv execs pulseaudio, so its pid is the server's.
        before = {k: cpu_seconds(p) for k, p in pids.items()}
        time.sleep(IDLE_S)
        after = {k: cpu_seconds(p) for k, p in pids.items()}
        client.terminate()
        client.wait(timeout=10)
        proc.terminate()
        proc.wait(timeout=10)
    finally:
        session.close()
    ms = {k: round((after[k] - before[k]) * 1000 * 60 / IDLE_S) for k in pids}
    ours = ms["program"] + ms["program_server"]
    theirs = ms["sdl_client"] + ms["sdl_client_server"]
    ms["ratio"] = round(ours / theirs, 3) if theirs else None
    return ms


def clicks(program_clicks, server):
    path = tempfile.mktemp(prefix="bench-clicks-", suffix=".raw")
    recorder = Recorder(server, path)
    time.sleep(1)
    out = subprocess.run([program_clicks] + [str(g) for g in CLICK_GAPS_MS],
                         env={**os.environ, **server.env}, capture_output=True, text=True,
                         check=True).stdout
    time.sleep(0.5)
    recorder.close()
    asked = [int(line) / 1e9 for line in out.split()]
    heard = [h for h in (recorder.heard_at(s) for s in onsets(path)) if h is not None]
    os.unlink(path)
    latencies = []
    for t in asked:
        after = [h - t for h in heard if 0 <= h - t <= CLICK_MATCH_S]
        latencies.append(round(min(after) * 1000, 1) if after else None)
    after_pause = [i for i, g in enumerate(CLICK_GAPS_MS) if g > 3000]
    warm = [latencies[i] for i in range(len(latencies))
            if i not in after_pause and latencies[i] is not None]
    warm.sort()
    return {"clicks": len(asked), "heard": sum(x is not None for x in latencies),
            "median_ms": statistics.median(warm) if warm else None,
            "p90_ms": warm[int(0.9 * (len(warm) - 1))] if warm else None,
            "first_after_a_pause_ms": [latencies[i] for i in after_pause],
            "all_ms": latencies}


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, silence, program_clicks = (os.path.abspath(a) for a in sys.argv[1:])
    status = run_on_own_bus(sys.argv)
    if status is not None:
        return status
    results = {}
    server, other = PulseServer(), PulseServer()
    try:
        parts = os.environ.get("BENCH_PARTS", "beat,cpu,clicks").split(",")
        if "clicks" in parts:
            results["clicks"] = clicks(program_clicks, server)
            print("clicks", results["clicks"], file=sys.stderr, flush=True)
        if "cpu" in parts:
            results["cpu_ms_per_idle_minute"] = idle_cpu(program, silence, server, other)
            print("cpu", results["cpu_ms_per_idle_minute"], file=sys.stderr, flush=True)
        if "beat" in parts:
            results["beat"] = the_beat(program, server)
    finally:
        server.close()
        other.close()
    print(json.dumps(results, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
