#!/usr/bin/env python3
"""The ringing alarm's notification on a real notification daemon, as a user
meets it: the built program and the daemon in Xvfb, on the test's own session
bus. The notification shows the alarm's time and its text as typed (markup
in it is not read); the daemon's own "Quittieren", clicked where it is
drawn (found as a screen reader finds it), acknowledges the alarm; an alarm acknowledged by the key takes its notification off the
screen, also on daemons that keep a closed resident notification up.

A daemon without buttons of its own (dunst) is checked for the showing and
the withdrawal only.

Usage: real_notifications_e2e.py PATH_TO_PROGRAM DAEMON
DAEMON: xfce4-notifyd, notification-daemon or dunst
"""
import datetime
import glob
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import (SKIP, Failure, Session, atspi_python, check, poll,  # noqa: E402
                               run_on_own_bus)
from device_user import Device  # noqa: E402
from late_alarms_e2e import alarm_lines, settings_value  # noqa: E402


class Daemon:
    def __init__(self, command, server_name, window_class, accessible=None):
        self.command = command  # a glob: the multiarch folder differs per machine
        self.server_name = server_name  # as GetServerInformation gives it
        self.window_class = window_class
        # The application's name over AT-SPI; None where the daemon offers no
        # buttons of its own.
        self.accessible = accessible


DAEMONS = {
    "xfce4-notifyd": Daemon("/usr/lib/*/xfce4/notifyd/xfce4-notifyd", "Xfce Notify Daemon",
                            "Xfce4-notifyd", "xfce4-notifyd"),
    "notification-daemon": Daemon("/usr/lib/notification-daemon/notification-daemon",
                                  "Notification Daemon", "Notification-daemon",
                                  "notification-daemon"),
    "dunst": Daemon("/usr/bin/dunst", "dunst", "Dunst"),
}

# Texts as typed by the user, to be shown as typed. Read as markup, the first
# would be a bold "Öl & Ei" or, where a lone "&" spoils it, nothing; the
# second an italic "Tee".
AMPERSAND_TEXT, AMPERSAND_SLOT = "<b>Öl</b> & Ei", 5
TAGS_TEXT, TAGS_SLOT = "<i>Tee</i>", 6
# The program is up and its window found well within this lead.
LEAD_S = 12
SHOWN_S = 15  # from the alarm's minute to its notification on the screen
GONE_S = 5  # from the acknowledgement to the notification gone
BUS = ["gdbus", "call", "--session", "--dest"]
NOTIFICATIONS = ["org.freedesktop.Notifications", "--object-path",
                 "/org/freedesktop/Notifications", "--method"]


def write_settings(path, alarms):
    """alarms: (time, text slot) of each, in alarm slots from 1 on."""
    lines = [
        "[Parameter-Record]",
        "Start-Option1    =1", "Start-Option2    =1", "Start-Option3    =0",
        "Stundengong ein  =0", "Autostart        =0", "Al-Autoqu-Anz    =12",
    ]
    for slot, (when, text) in enumerate(alarms, start=1):
        lines += alarm_lines(slot, when, text)
    lines += ["[Alarm-Texte]", f"AlarmText{AMPERSAND_SLOT:02d}={AMPERSAND_TEXT}",
              f"AlarmText{TAGS_SLOT:02d}={TAGS_TEXT}"]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def start_daemon(session, daemon):
    """Starts the daemon and waits until it owns the service's name. Nothing
    may call the name before: the bus would start a daemon of its own choice."""
    found = glob.glob(daemon.command)
    if not found:
        print(f"SKIP: {daemon.command} is not installed")
        raise SystemExit(SKIP)
    session.start([found[0]])

    def owned():
        return session.run(BUS + ["org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                                  "--method", "org.freedesktop.DBus.GetNameOwner",
                                  "org.freedesktop.Notifications"], check=False).returncode == 0
    poll("the daemon to own org.freedesktop.Notifications", owned, timeout=20)
    info = session.run(BUS + NOTIFICATIONS +
                       ["org.freedesktop.Notifications.GetServerInformation"]).stdout
    check(f"'{daemon.server_name}'" in info, f"another daemon answers: {info}")


def shown_windows(session, daemon):
    """The daemon's windows on the screen that are large enough to read."""
    ids = session.run(["xdotool", "search", "--onlyvisible", "--class",
                       f"^{daemon.window_class}$"], check=False).stdout.split()
    shown = []
    for window in ids:
        out = session.run(["xdotool", "getwindowgeometry", "--shell", window],
                          check=False).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if int(values.get("WIDTH", 0)) > 50 and int(values.get("HEIGHT", 0)) > 20:
            shown.append(window)
    return shown


def accessible_labels(session, daemon):
    """The texts a screen reader finds in the daemon's notifications."""
    result = session.run([atspi_python(), os.path.join(HERE, "atspi_tree.py"), daemon.accessible])
    return {a["name"] for a in json.loads(result.stdout) if a["role"] == "label" and a["showing"]}


def button_place(session, daemon, name):
    """The centre of the daemon's button on the screen, where a user clicks
    it, as a screen reader finds it. notification-daemon's buttons take
    clicks only, not the accessible action; some of the fillers around them
    do not say they are showing, so the whole tree is searched."""
    result = session.run([atspi_python(), os.path.abspath(__file__), "--place",
                          daemon.accessible, name], check=False)
    check(result.returncode == 0, f"no button {name!r} in the notification: {result.stderr}")
    x, y = map(int, result.stdout.split())
    return x, y


def print_button_place(application, name):
    """Prints the centre of application's push button named name."""
    import pyatspi

    def find(accessible):
        if accessible.getRoleName() == "push button" and accessible.name == name:
            return accessible
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            found = find(child) if child is not None else None
            if found is not None:
                return found
        return None
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        button = find(app) if app is not None and app.name == application else None
        if button is not None:
            box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(box.x + box.width // 2, box.y + box.height // 2)
            return 0
    return 1


def wait_shown(session, daemon, alarm, text):
    """Waits for the alarm's notification on the screen, with time and text."""
    summary = f"Alarm {alarm:%H:%M}"
    timeout = (alarm - datetime.datetime.now()).total_seconds() + SHOWN_S
    poll(f"the notification of {summary}", lambda: shown_windows(session, daemon),
         timeout=timeout, interval=0.2)
    if daemon.accessible is None:
        return
    seen = []

    def readable():
        seen[:] = [accessible_labels(session, daemon)]
        return {summary, text} <= seen[0]
    try:
        poll(f"{summary} and {text!r} in the notification", readable, timeout=SHOWN_S)
    except Failure as failure:
        raise Failure(f"{failure}; it reads {sorted(seen[0])}") from None


def wait_acknowledged(session, ini, slot, how):
    poll(f"alarm {slot} acknowledged by hand ({how}) in the settings file",
         lambda: settings_value(ini, f"Alarm-Parameter{slot:02d}", "Anz Quittungen") == "1",
         timeout=GONE_S)


def wait_gone(session, daemon, how):
    left = []

    def gone():
        left[:] = shown_windows(session, daemon)
        return not left
    try:
        poll(f"the notification off the screen after {how}", gone, timeout=GONE_S, interval=0.1)
    except Failure as failure:
        raise Failure(f"{failure}; windows {left}") from None


def ring_against(session, daemon):
    start_daemon(session, daemon)
    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    now = datetime.datetime.now()
    first = (now + datetime.timedelta(seconds=LEAD_S + 60)).replace(second=0, microsecond=0)
    second = first + datetime.timedelta(minutes=1)
    presses = daemon.accessible is not None
    alarms = [(first, AMPERSAND_SLOT)] + ([(second, TAGS_SLOT)] if presses else [])
    write_settings(ini, alarms)
    device = Device(session, session.start_program())
    check(not shown_windows(session, daemon), "a notification before any alarm")

    wait_shown(session, daemon, first, AMPERSAND_TEXT)
    if presses:
        x, y = button_place(session, daemon, "Quittieren")
        session.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])
        wait_acknowledged(session, ini, 1, "the daemon's Quittieren")
        wait_gone(session, daemon, "its Quittieren")
        wait_shown(session, daemon, second, TAGS_TEXT)

    device.focus()
    device.key("space")
    wait_acknowledged(session, ini, len(alarms), "the key")
    wait_gone(session, daemon, "the key")
    check(device.program.poll() is None, "the program ended")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--place":
        return print_button_place(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 3 or sys.argv[2] not in DAEMONS:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return SKIP
    status = run_on_own_bus(sys.argv)
    if status is not None:
        return status
    session = Session(os.path.abspath(sys.argv[1]))
    try:
        session.start_xvfb()
        ring_against(session, DAEMONS[sys.argv[2]])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        session.print_logs()
        return 1
    finally:
        session.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
