#!/usr/bin/env python3
"""The built program with no room for its settings file: under a file-size
limit (ulimit -f) and, where the test may mount one, on a tmpfs that is full.
The start's write fails with one clear message and the device runs on; the
save a termination signal makes fails too, is said on standard error and
ends the program with a failure status; the previous file is intact and no
temporary file is left. Runs on Qt's offscreen platform.

Usage: full_disk_e2e.py PATH_TO_PROGRAM
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

from device_window_e2e import check, make_home, poll, private_dirs, run_without_display

FILE_SIZE_LIMIT = 1024  # bytes; the settings file below is larger
TMPFS_SIZE = "32k"
RUNS_ON_S = 2.0  # the device must still run this long after the failed write


def settings_bytes():
    lines = ["[Parameter-Record]", "Autostart        =0"]
    for slot in range(1, 7):
        lines += [f"[Alarm-Parameter{slot:02d}]", f"Time-Sortierung={slot * 60}",
                  "Alarm ist aktiv=1", "Alarm-Kanal    =1", f"Alarm-Stunde   ={slot}",
                  "Alarm-Minute   =0", "AlarmText-Index=2", "Alarm gesetz   =1",
                  "Anz Quittungen =0", "Anz Auto-Quitt =0"]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def no_room_run(program, config, what, preexec=None):
    home = os.path.dirname(config) if os.path.basename(config) == ".config" else make_home()
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "APPDATA", "DBUS_SESSION_BUS_ADDRESS")}
    env.update(private_dirs(home), XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="offscreen",
               SDL_AUDIODRIVER="dummy")
    folder = os.path.join(config, "Tempolaris")
    ini = os.path.join(folder, "Tempolaris.ini")
    with open(ini, "rb") as f:
        before = f.read()
    log_path = os.path.join(home, f"{what}.log")
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([program], env=env, cwd=home, stdout=log,
                                stderr=subprocess.STDOUT, preexec_fn=preexec)
    try:
        said = lambda: open(log_path, errors="replace").read()
        poll(f"{what}: the message about the start's write",
             lambda: "konnte nicht geschrieben werden" in said(), timeout=20)
        time.sleep(RUNS_ON_S)
        check(proc.poll() is None, f"{what}: the program ended after the failed write: {said()}")
        start_messages = said().count("konnte nicht geschrieben werden")
        check(start_messages == 1, f"{what}: {start_messages} messages for the start's write")
        proc.send_signal(signal.SIGTERM)
        status = proc.wait(timeout=10)
        check(status != 0, f"{what}: ending without the save was reported as success")
        check(said().count("konnte nicht geschrieben werden") == 2,
              f"{what}: the failed save at the end was not said: {said()}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    with open(ini, "rb") as f:
        check(f.read() == before, f"{what}: the settings file changed")
    left = [n for n in os.listdir(folder) if n != "Tempolaris.ini"]
    check(not left, f"{what}: left beside the settings file: {left}")
    print(f"{what}: one message, the device ran on, the file intact")


def under_file_size_limit(program):
    home = make_home()
    try:
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "Tempolaris"))
        with open(os.path.join(config, "Tempolaris", "Tempolaris.ini"), "wb") as f:
            f.write(settings_bytes())
        limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE,
                                           (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))
        no_room_run(program, config, "ulimit -f", preexec=limit)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def on_a_full_tmpfs(program):
    home = make_home()
    config = os.path.join(home, ".config")
    os.makedirs(config)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={TMPFS_SIZE},mode=0700",
                              "tmpfs", config], capture_output=True).returncode == 0
    try:
        if not mounted:
            print("full tmpfs: no mount allowed here; left out")
            return
        os.makedirs(os.path.join(config, "Tempolaris"))
        with open(os.path.join(config, "Tempolaris", "Tempolaris.ini"), "wb") as f:
            f.write(settings_bytes())
        filler = os.path.join(config, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            while True:
                os.write(fd, b"\0" * 512)
        except OSError:
            pass  # full
        finally:
            os.close(fd)
        no_room_run(program, config, "full tmpfs")
    finally:
        if mounted:
            subprocess.run(["umount", config])
        shutil.rmtree(home, ignore_errors=True)


def no_room(program):
    under_file_size_limit(program)
    on_a_full_tmpfs(program)


def main():
    return run_without_display(no_room, __doc__)


if __name__ == "__main__":
    sys.exit(main())
