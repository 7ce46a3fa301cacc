#!/usr/bin/env python3
"""Kills the built program with SIGKILL at random moments while it saves,
hundreds of times: during the start's own write and during the save a
termination signal makes. After every kill the settings file parses, is not
empty and holds the six alarms as they were; the temporary files a kill
leaves beside it are gone once the next start is up, and none is left at
the end. Runs on Qt's offscreen platform: no display is needed to save.

Usage: kill_during_save_e2e.py PATH_TO_PROGRAM
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

from device_window_e2e import check, make_home, poll, private_dirs, read_settings, run_without_display

ROUNDS = 200
LATEST_KILL_S = 0.02  # the save of a termination takes a few milliseconds
ALARMS = [(7, 5), (8, 0), (12, 30), (13, 0), (18, 0), (21, 45)]
TEMPORARY = re.compile(r"^Tempolaris\.ini\.~(\d+)-\d+\.tmp$")


def settings_lines():
    lines = ["[Parameter-Record]", "Autostart        =0", "Start-Option3    =0",
             "Stundengong ein  =0"]
    for slot, (hour, minute) in enumerate(ALARMS, start=1):
        lines += [f"[Alarm-Parameter{slot:02d}]", f"Time-Sortierung={hour * 60 + minute}",
                  "Alarm ist aktiv=1", "Alarm-Kanal    =1", f"Alarm-Stunde   ={hour}",
                  f"Alarm-Minute   ={minute}", "AlarmText-Index=2", "Alarm gesetz   =1"]
    return lines


def stored_alarms(path):
    with open(path, "rb") as f:
        check(f.read().strip() != b"", "the settings file is empty")
    settings = read_settings(path)
    alarms = []
    for section in settings.sections():
        if section.startswith("Alarm-Parameter") and settings[section]["Alarm gesetz"] == "1":
            alarms.append((int(settings[section]["Alarm-Stunde"]),
                           int(settings[section]["Alarm-Minute"])))
    return sorted(alarms)


def version(path):
    """Which write the file is. The inode alone is no witness: a start writes
    twice, and the second new file often gets the inode the first one freed."""
    st = os.stat(path)
    return st.st_ino, st.st_mtime_ns


def leftovers(folder, but_pid=None):
    return [name for name in os.listdir(folder)
            if TEMPORARY.match(name) and int(TEMPORARY.match(name).group(1)) != but_pid]


def kill_rounds(program):
    home = make_home()
    try:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "APPDATA", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(private_dirs(home), QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
        folder = os.path.join(home, ".config", "Tempolaris")
        os.makedirs(folder)
        ini = os.path.join(folder, "Tempolaris.ini")
        with open(ini, "w", encoding="cp1252", newline="\r\n") as f:
            f.write("\n".join(settings_lines()) + "\n")
        rng = random.Random()
        seed = rng.randrange(1 << 30)
        rng.seed(seed)
        print(f"seed {seed}")
        left_by_kills = 0
        for round_number in range(ROUNDS):
            before = version(ini)
            proc = subprocess.Popen([program], env=env, cwd=home, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            try:
                if rng.random() < 0.25:
                    # Into the start's own write.
                    time.sleep(rng.uniform(0, 0.3))
                else:
                    poll("the start's write", lambda: version(ini) != before, timeout=20)
                    stale = leftovers(folder, but_pid=proc.pid)
                    check(not stale, f"round {round_number}: a start left {stale} in place")
                    proc.send_signal(signal.SIGTERM)
                    time.sleep(rng.uniform(0, LATEST_KILL_S))
            finally:
                proc.kill()
                proc.wait()
            left_by_kills += len(leftovers(folder))
            check(stored_alarms(ini) == ALARMS,
                  f"round {round_number} (seed {seed}): alarms after the kill: "
                  f"{stored_alarms(ini)}")
        print(f"{ROUNDS} kills survived; {left_by_kills} temporary files left by kills")

        before = version(ini)
        proc = subprocess.Popen([program], env=env, cwd=home, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        poll("the last start's write", lambda: version(ini) != before, timeout=20)
        proc.send_signal(signal.SIGTERM)
        check(proc.wait(timeout=10) == 0, "the last run did not end cleanly")
        check(not leftovers(folder), f"temporary files at the end: {leftovers(folder)}")
        check(stored_alarms(ini) == ALARMS, "the alarms changed over the rounds")
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    return run_without_display(kill_rounds, __doc__)


if __name__ == "__main__":
    sys.exit(main())
