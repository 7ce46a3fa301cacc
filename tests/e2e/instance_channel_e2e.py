#!/usr/bin/env python3
"""The single-instance channel of the built program in Xvfb, against the
peers it must refuse: another user cannot connect to the socket or take the
lock; short, long, wrong and slow messages are dropped; a hundred
connections at once do not stop the device's clock (row 0, read as a screen
reader reads it); a socket or lock file replaced by a symbolic link is not
followed. After each, a second start still reaches the running copy.

Usage: instance_channel_e2e.py PATH_TO_PROGRAM
"""
import os
import pwd
import socket
import stat
import subprocess
import sys
import time

from device_window_e2e import Failure, check, poll, run_in_xvfb
from device_user import Device, row0_time, seconds_after

INTRUDER = "nobody"
FLOOD = 100
TICKING_S = 3  # row 0 must move on by at least this much less one second
SLOW_PEER_S = 2.0
LONG_MESSAGE = 100 * 1024
MESSAGE = bytes.fromhex("54504c520ab7c10c")  # the running copy's own message


def channel_paths(session):
    runtime = session.env["XDG_RUNTIME_DIR"]
    uid = os.getuid()
    return (os.path.join(runtime, f"Tempolaris-{uid}.socket"),
            os.path.join(runtime, f"Tempolaris-{uid}.lock"))


def connect(path):
    peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    peer.connect(path)
    return peer


def row0_seconds(device):
    return device.wait_row(0, "a time on row 0", row0_time, timeout=10)


def check_ticking(device, what):
    first = row0_seconds(device)
    time.sleep(TICKING_S)
    later = row0_seconds(device)
    moved = seconds_after(later, first)
    check(TICKING_S - 1 <= moved <= TICKING_S + 3,
          f"row 0 moved {moved} s in {TICKING_S} s {what}")


def second_start_reaches_first(session, first):
    second = session.start_program()
    try:
        code = second.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the second copy did not end within 15 s") from None
    check(code == 0, f"the second copy ended with {code}")
    check(first.poll() is None, "the first copy ended when the second started")


def intruder_is_refused(session):
    if os.geteuid() != 0:
        print("intruder: not root, so no other user to be; left out")
        return
    sock, lock = channel_paths(session)
    user = pwd.getpwnam(INTRUDER)
    probe = (
        "import socket, sys\n"
        "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
        "try:\n"
        f"    s.connect({sock!r}); print('connected')\n"
        "except OSError as e: print('refused', e.errno)\n"
        "try:\n"
        f"    open({lock!r}, 'r+b'); print('lock opened')\n"
        "except OSError as e: print('refused', e.errno)\n")
    result = subprocess.run(["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                             "--clear-groups", sys.executable, "-c", probe],
                            capture_output=True, text=True, timeout=15)
    lines = result.stdout.split("\n")
    check(lines[0].startswith("refused"), f"another user's connect: {lines[0]}")
    check(lines[1].startswith("refused"), f"another user's lock: {lines[1]}")


def bad_messages_are_dropped(session, device):
    sock, _ = channel_paths(session)
    for what, payload in (("short", MESSAGE[:3]), ("wrong", bytes(8)),
                          ("long", MESSAGE * (LONG_MESSAGE // len(MESSAGE)))):
        peer = connect(sock)
        try:
            peer.sendall(payload)
        except OSError:
            pass  # dropped before all of it was taken
        peer.close()
        check(device.program.poll() is None, f"the program ended after a {what} message")
    slow = connect(sock)
    deadline = time.time() + SLOW_PEER_S
    try:
        for byte in MESSAGE:
            if time.time() > deadline:
                break
            slow.send(bytes([byte]))
            time.sleep(SLOW_PEER_S / len(MESSAGE))
    except OSError:
        pass  # cut off for being slow
    slow.close()
    check_ticking(device, "after bad messages")


def flood_does_not_stop_the_clock(session, device):
    sock, _ = channel_paths(session)
    peers = []
    try:
        for _ in range(FLOOD):
            try:
                peers.append(connect(sock))
            except OSError:
                break  # a full backlog refuses the rest, which is fine
        print(f"flood: {len(peers)} connections held")
        check_ticking(device, f"with {len(peers)} connections open")
    finally:
        for peer in peers:
            peer.close()


def links_are_not_followed(session, device):
    sock, lock = channel_paths(session)
    device.program.terminate()
    device.program.wait(timeout=10)
    bait = {}
    for path in (sock, lock):
        target = os.path.join(session.home, os.path.basename(path) + ".target")
        with open(target, "w") as f:
            f.write("keep")
        bait[path] = target
        if os.path.lexists(path):
            os.unlink(path)
        os.symlink(target, path)
    program = session.start_program()
    again = Device(session, program)
    for path, target in bait.items():
        with open(target) as f:
            check(f.read() == "keep", f"{target} was written through the link at {path}")
        check(stat.S_ISREG(os.lstat(target).st_mode), f"{target} was replaced")
    check(stat.S_ISSOCK(os.lstat(sock).st_mode), "no socket listens after the link")
    second_start_reaches_first(session, program)
    return again


def instance_channel(session):
    program = session.start_program()
    device = Device(session, program)
    check_ticking(device, "at the start")
    intruder_is_refused(session)
    bad_messages_are_dropped(session, device)
    second_start_reaches_first(session, program)
    flood_does_not_stop_the_clock(session, device)
    second_start_reaches_first(session, program)
    links_are_not_followed(session, device)


def main():
    return run_in_xvfb(instance_channel, __doc__)


if __name__ == "__main__":
    sys.exit(main())
