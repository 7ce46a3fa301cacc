#!/usr/bin/env python3
"""Benchmarks the program against a minimal Qt 6 window (the floor): resident
memory after start, CPU time per idle minute, time to the first shown window;
and the device clock's drift over ten minutes with the other core busy.

Usage: measure.py PROGRAM FLOOR_PROGRAM [--drift-minutes N]
"""
import datetime
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from device_window_e2e import (OWN_HOME_VAR, Session, atspi_python, make_home, poll,  # noqa: E402
                               run_on_own_bus)

CLK_TCK = os.sysconf("SC_CLK_TCK")
SETTLE_S = 10
IDLE_S = 60


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def write_settings(session, tick_on):
    path = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("[Parameter-Record]\nStart-Option1    =1\nStart-Option2    =1\n"
                f"Start-Option3    ={1 if tick_on else 0}\nAutostart        =0\n")


def visible(session, title):
    result = session.run(["xdotool", "search", "--onlyvisible", "--name", title], check=False)
    return result.stdout.strip()


def measure_one(session, args, title):
    started = time.monotonic()
    proc = session.start(args, cwd=session.home)
    poll(title, lambda: visible(session, title), timeout=30, interval=0.005)
    shown_ms = (time.monotonic() - started) * 1000
    time.sleep(SETTLE_S)
    rss = rss_mb(proc.pid)
    cpu_before = cpu_seconds(proc.pid)
    time.sleep(IDLE_S)
    cpu_ms = (cpu_seconds(proc.pid) - cpu_before) * 1000 * 60 / IDLE_S
    proc.terminate()
    proc.wait(timeout=10)
    return {"rss_mb": round(rss, 1), "cpu_ms_per_min": round(cpu_ms), "shown_ms": round(shown_ms)}


def drift(session, program, minutes):
    write_settings(session, tick_on=False)
    busy = subprocess.Popen(["sh", "-c", "while :; do :; done"])
    try:
        session.accessibles()  # starts the accessibility bus
        proc = session.start([program], cwd=session.home)
        poll("the device window", lambda: visible(session, "^Tempolaris"), timeout=30)
        phase = lambda: json.loads(session.run(
            [atspi_python(), os.path.join(HERE, "row0_phase.py"), "tempolaris", "5"],
            timeout=30).stdout)
        time.sleep(55)
        first = phase()
        time.sleep(max(0, minutes * 60 - 60))
        last = phase()
        proc.terminate()
        proc.wait(timeout=10)
    finally:
        busy.kill()
    return {"offset_first_minute_s": first["offset"], "offset_last_minute_s": last["offset"],
            "drift_ms": round((last["offset"] - first["offset"]) * 1000, 1),
            "minutes": minutes}


def main():
    program, floor = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    minutes = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--drift-minutes" else 10
    status = run_on_own_bus(sys.argv)
    if status is not None:
        return status
    # Each run starts from a home of its own, inside the bus's home.
    fresh_home = lambda: make_home(parent=os.environ[OWN_HOME_VAR])
    driver = os.environ.get("SDL_AUDIODRIVER", "dummy")
    results = {"sdl_audio_driver": driver}
    runs = [("floor", [floor], "^Floor", None), ("tick_off", [program], "^Tempolaris", False),
            ("tick_on", [program], "^Tempolaris", True)]
    for name, args, title, tick in runs:
        session = Session(program, home=fresh_home())
        session.env["SDL_AUDIODRIVER"] = driver
        try:
            session.start_xvfb()
            if tick is not None:
                write_settings(session, tick)
            results[name] = measure_one(session, args, title)
        finally:
            session.close()
        print(name, results[name], file=sys.stderr, flush=True)
    session = Session(program, home=fresh_home())
    session.env["SDL_AUDIODRIVER"] = driver
    try:
        session.start_xvfb()
        results["drift"] = drift(session, program, minutes)
    finally:
        session.close()
    print(json.dumps(results, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
