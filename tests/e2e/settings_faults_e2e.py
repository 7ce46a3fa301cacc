#!/usr/bin/env python3
"""The built program in Xvfb against settings files it cannot use: one the
user cannot read at start and mends while the program runs, a folder, a
FIFO, a link to /dev/zero and a file of 50 MB at the settings path. Each
time the device comes up, the user is told, a termination signal ends the
program at once, and nothing at the path is written over. A file with a NUL
in a key is read and saved, the line kept as it was.

Usage: settings_faults_e2e.py PATH_TO_PROGRAM
"""
import os
import pwd
import re
import signal
import stat
import sys
import time

from device_window_e2e import Failure, check, poll, run_in_xvfb

ORDINARY_USER = "nobody"  # root reads any file; the unreadable case needs a user
END_TIMEOUT_S = 10  # a termination signal must end the program well within this
MEMORY_LIMIT_KB = 200 * 1024  # the device needs a fraction; /dev/zero read whole needs all
LARGE_FILE_BYTES = 50 * 1024 * 1024

SIX_ALARMS = [line for slot, (hour, minute) in enumerate(
    [(7, 5), (8, 0), (12, 30), (13, 0), (18, 0), (21, 45)], start=1) for line in (
        f"[Alarm-Parameter{slot:02d}]", f"Time-Sortierung={hour * 60 + minute}",
        "Alarm ist aktiv=1", "Alarm-Kanal    =1", f"Alarm-Stunde   ={hour}",
        f"Alarm-Minute   ={minute}", "AlarmText-Index=2", "Alarm gesetz   =1")]


def as_ordinary_user():
    """setpriv arguments that run a command as an ordinary user, and that user's
    ids; nothing when the test already runs as one."""
    if os.geteuid() != 0:
        return [], os.getuid(), os.getgid()
    user = pwd.getpwnam(ORDINARY_USER)
    return (["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups"],
            user.pw_uid, user.pw_gid)


class Story:
    """One start of the program with a home of its own inside the session's."""

    def __init__(self, session, name, owner=None):
        self.session = session
        self.home = os.path.join(session.home, name)
        os.makedirs(os.path.join(self.home, "run"), mode=0o700)
        self.env = dict(session.env, HOME=self.home,
                        XDG_RUNTIME_DIR=os.path.join(self.home, "run"),
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        self.ini = os.path.join(self.home, ".config", "Tempolaris", "Tempolaris.ini")
        os.makedirs(os.path.dirname(self.ini))
        self.owner = owner
        self.proc = None

    def give_to_owner(self):
        for folder, dirs, files in os.walk(self.home):
            for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                os.lchown(name, self.owner[0], self.owner[1])

    def start(self, prefix=()):
        saved = self.session.env
        self.session.env = self.env
        try:
            self.proc = self.session.start(list(prefix) + [self.session.program], cwd=self.home)
        finally:
            self.session.env = saved
        poll("the device window", self.window_shown, timeout=20)

    def window_shown(self):
        check(self.proc.poll() is None, f"the program ended with {self.proc.returncode}")
        result = self.session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   str(self.proc.pid), "--name", "^Tempolaris"], check=False)
        return result.returncode == 0 and result.stdout.strip() != ""

    def said(self):
        with open(self.proc.log_path, errors="replace") as log:
            return log.read()

    def wait_said(self, pattern):
        return poll(f"the message {pattern!r}", lambda: re.search(pattern, self.said()),
                    timeout=10)

    def terminate(self):
        """SIGTERM; returns the exit status, which must come at once."""
        os.kill(self.proc.pid, signal.SIGTERM)
        try:
            return self.proc.wait(timeout=END_TIMEOUT_S)
        except Exception:
            raise Failure(f"the program did not end within {END_TIMEOUT_S} s of SIGTERM")

    def resident_kb(self):
        with open(f"/proc/{self.proc.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0


def unreadable_until_mended(session):
    prefix, uid, gid = as_ordinary_user()
    os.chmod(session.home, 0o711)  # the user passes through to its own home
    story = Story(session, "unreadable", owner=(uid, gid))
    write_settings_at(story.ini, SIX_ALARMS)
    with open(story.ini, "rb") as f:
        stored = f.read()
    story.give_to_owner()
    os.chmod(story.ini, 0)
    story.start(prefix)
    story.wait_said(r"konnte nicht gelesen werden \(Keine Berechtigung\)")

    os.chmod(story.ini, 0o600)  # what the message invites
    status = story.terminate()
    check(status != 0, "ending without the save was reported as success")
    check(re.search(r"bis zum n.chsten Start nicht", story.said()),
          "the end did not say why nothing was saved")
    with open(story.ini, "rb") as f:
        check(f.read() == stored, "the six alarms were written over")


def folder_at_the_path(session):
    story = Story(session, "folder")
    os.mkdir(story.ini)
    story.start()
    story.wait_said(r"Tempolaris\.ini")
    status = story.terminate()
    check(status != 0, "ending without the save was reported as success")
    check(stat.S_ISDIR(os.lstat(story.ini).st_mode), "the folder was replaced")


def fifo_at_the_path(session):
    story = Story(session, "fifo")
    os.mkfifo(story.ini, 0o600)
    story.start()
    story.wait_said(r"FIFO")
    story.terminate()
    check(stat.S_ISFIFO(os.lstat(story.ini).st_mode), "the FIFO was replaced")


def link_to_dev_zero(session):
    story = Story(session, "zero")
    os.symlink("/dev/zero", story.ini)
    story.start()
    story.wait_said(r"Tempolaris\.ini")
    check(story.resident_kb() < MEMORY_LIMIT_KB,
          f"the program holds {story.resident_kb()} kB after reading /dev/zero")
    story.terminate()
    check(os.readlink(story.ini) == "/dev/zero", "the link was replaced")


def file_of_fifty_megabytes(session):
    story = Story(session, "large")
    line = b"Kommentar=" + b"x" * 53 + b"\n"
    with open(story.ini, "wb") as f:
        f.write(b"[Eigenes]\n")
        f.write(line * (LARGE_FILE_BYTES // len(line)))
    size = os.path.getsize(story.ini)
    before = time.time()
    story.start()
    story.wait_said(r"Tempolaris\.ini")
    story.terminate()
    check(os.path.getsize(story.ini) == size, "the large file was written over")
    print(f"50 MB file: window and message after {time.time() - before:.1f} s")


def nul_in_a_key(session):
    story = Story(session, "nul")
    nul_line = b"Start-Opt\x00ion1    =1\r\n"
    write_settings_at(story.ini, SIX_ALARMS)
    with open(story.ini, "ab") as f:
        f.write(b"[Parameter-Record]\r\n" + nul_line)
    story.start()
    status = story.terminate()
    check(status == 0, f"a save next to a key with a NUL ended with {status}")
    with open(story.ini, "rb") as f:
        saved = f.read()
    check(nul_line in saved, "the line with the NUL was not kept as it was")
    for hour, minute in ((7, 5), (21, 45)):
        check(f"Alarm-Stunde   ={hour}\r\nAlarm-Minute   ={minute}\r\n".encode() in saved,
              f"the alarm {hour:02}:{minute:02} is gone after the save")


def write_settings_at(path, lines):
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def bad_settings_files(session):
    for story in (unreadable_until_mended, folder_at_the_path, fifo_at_the_path,
                  link_to_dev_zero, file_of_fifty_megabytes, nul_in_a_key):
        print(f"story: {story.__name__}")
        story(session)


def main():
    return run_in_xvfb(bad_settings_files, __doc__)


if __name__ == "__main__":
    sys.exit(main())
