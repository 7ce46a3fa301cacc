#!/usr/bin/env python3
"""The program ends at once, whatever is open: a termination signal, and "Ja"
in the exit question, with each of the device's windows, the exit question,
the menu panel, the popup menu, a message window, the alarm overview and its
question over "Reset" open. Each time the program is gone within 2 s, with
status 0, and the settings file was replaced as often as by an end with
nothing open: saved once, never again by a window that closes on the way.

Usage: ending_e2e.py PATH_TO_PROGRAM
"""
import ctypes
import os
import signal
import struct
import subprocess
import sys

from device_window_e2e import HERE, Failure, atspi_python, check, poll, run_in_xvfb
from device_user import BARE_PLATE, MAIN_WINDOW, MENU_BUTTONS, QUIET_PARAMETERS, Device

END_WITHIN_S = 2
IN_MOVED_TO = 0x80
EVENT_HEADER = struct.Struct("iIII")  # wd, mask, cookie, len of the name

# An alarm whose hour the file does not give: the start names it in a message window.
DAMAGED_ALARM = ["[Alarm-Parameter01]", "Time-Sortierung=425", "Alarm ist aktiv=1",
                 "Alarm-Kanal    =1", "Alarm-Stunde   =sieben", "Alarm-Minute   =5",
                 "Alarm gesetz   =1"]
DAMAGED_ALARM_MESSAGE = "beschädigt"


class Replacements:
    """Counts the times a file is replaced: a save renames its new copy over it."""

    def __init__(self, path):
        self.folder, self.name = os.path.split(path)
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        check(self.fd >= 0, f"inotify_init1 failed: {os.strerror(ctypes.get_errno())}")
        watch = libc.inotify_add_watch(self.fd, self.folder.encode(), IN_MOVED_TO)
        check(watch >= 0, f"no watch on {self.folder}: {os.strerror(ctypes.get_errno())}")

    def count(self):
        found = 0
        try:
            while True:
                data = os.read(self.fd, 65536)
                offset = 0
                while offset < len(data):
                    _, mask, _, length = EVENT_HEADER.unpack_from(data, offset)
                    offset += EVENT_HEADER.size
                    name = data[offset:offset + length].rstrip(b"\0").decode()
                    offset += length
                    found += mask & IN_MOVED_TO and name == self.name
        except BlockingIOError:
            pass
        finally:
            os.close(self.fd)
        return found


def press_by_action(session, window, name):
    """Presses a button through its accessible action, as a screen reader
    does: an open window may cover the button on screen."""
    script = os.path.join(HERE, "atspi_press.py")
    session.run([atspi_python(), script, "tempolaris", window, name])


def open_menu_entry(device, entry):
    device.click("M")
    # The windows are built after the start; until then their buttons are disabled.
    poll(f"the menu-panel button {entry!r} enabled",
         lambda: [b for b in device.find(entry, "menu item", MAIN_WINDOW) if b["enabled"]],
         timeout=10)
    device.click_at(MENU_BUTTONS[entry])


def opens(title):
    def wait(device):
        poll(f"the window {title!r} shown", lambda: device.window_showing(title), timeout=5)
    return wait


def menu_window(entry, title):
    def open_it(device):
        open_menu_entry(device, entry)
        opens(title)(device)
    return open_it


def nothing(device):
    pass


def exit_question(device):
    device.click("x")
    device.wait_accessible("Ja", "push button", MAIN_WINDOW)


def menu_panel(device):
    device.click("M")
    device.wait_accessible("Hilfe", "menu item", MAIN_WINDOW)


def popup_menu(device):
    device.focus()
    device.click_at(BARE_PLATE, button=3)
    at = (device.pos[0] + BARE_PLATE[0], device.pos[1] + BARE_PLATE[1])
    poll(f"the popup menu at {at}", lambda: device.window_at(at), timeout=5)


def information(device):
    device.click(" i")
    opens("Programminformation")(device)


def reset_question(device):
    menu_window("Alarm-Übersicht", "Alarmübersicht")(device)
    device.press(device.wait_accessible("Reset", "push button", "Alarmübersicht"))
    device.wait_accessible("Löschen", "push button", "Alarmübersicht")


def help_over(entry, title):
    def open_both(device):
        menu_window(entry, title)(device)
        open_menu_entry(device, "Hilfe")
        opens("Hilfe")(device)
    return open_both


START_PARAMS = menu_window("Startparamenter", "Startparameter für Tempolaris")
STATES = [  # what is open when the end is asked for
    ("nothing", nothing),
    ("the exit question", exit_question),
    ("the menu panel", menu_panel),
    ("the popup menu", popup_menu),
    ("Startparameter", START_PARAMS),
    ("Alarmparameter", menu_window("Alarmparameter", "Alarmparameter ")),
    ("Alarm-Texte", menu_window("Alarm-Texte", "Alarmtexte editieren")),
    ("the alarm overview", menu_window("Alarm-Übersicht", "Alarmübersicht")),
    ("the overview's question over Reset", reset_question),
    ("the help window", menu_window("Hilfe", "Hilfe")),
    ("the help window over Alarm-Texte", help_over("Alarm-Texte", "Alarmtexte editieren")),
    ("the information window", information),
]
YES_STATES = ["nothing", "Startparameter", "the help window", "the information window",
              "Alarm-Texte"]


def by_signal(session, device):
    device.program.send_signal(signal.SIGTERM)


def by_yes(session, device):
    exit_question(device)
    press_by_action(session, MAIN_WINDOW, "Ja")


def wait_end(proc, what):
    try:
        status = proc.wait(timeout=END_WITHIN_S)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what}: the program still runs {END_WITHIN_S} s later") from None
    check(status == 0, f"{what}: the program ended with status {status}")


def end_with(session, ini, what, open_state, end):
    device = Device(session, session.start_program())
    open_state(device)
    replaced = Replacements(ini)
    end(session, device)
    wait_end(device.program, what)
    return replaced.count()


def end_over_message_window(session, ini):
    """A window of its own for a message at start, then the signal."""
    with open(ini, "a", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(DAMAGED_ALARM) + "\n")
    proc = session.start_program()
    poll("the message on the damaged alarm",
         lambda: [a for a in session.accessibles()
                  if DAMAGED_ALARM_MESSAGE in a["name"] + a["description"]], timeout=20)
    replaced = Replacements(ini)
    proc.send_signal(signal.SIGTERM)
    wait_end(proc, "a signal with a message window open")
    return replaced.count()


def ends_whatever_is_open(session):
    path = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    os.makedirs(os.path.dirname(path))
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(QUIET_PARAMETERS) + "\n")
    session.accessibles()  # starts the accessibility bus, which the program looks for

    counts = {}
    for what, open_state in STATES:
        counts[f"a signal with {what} open"] = end_with(session, path, what, open_state, by_signal)
    for what, open_state in STATES:
        if what in YES_STATES:
            counts[f"'Ja' with {what} open"] = end_with(session, path, what, open_state, by_yes)
    counts["a signal with a message window open"] = end_over_message_window(session, path)

    once = counts["a signal with nothing open"]
    check(once > 0, "an end with nothing open did not save")
    wrong = {what: n for what, n in counts.items() if n != once}
    check(not wrong, f"one save replaces the file {once} times; these ends did not: {wrong}")


def main():
    return run_in_xvfb(ends_whatever_is_open, __doc__)


if __name__ == "__main__":
    sys.exit(main())
