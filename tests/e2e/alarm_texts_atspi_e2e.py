#!/usr/bin/env python3
"""Alarm texts edited as a screen reader edits them, in the built program in
Xvfb: in "Alarmtexte editieren", with field 14 clicked, field 15 is set
through AT-SPI's editable text and field 16 gets characters the settings
file cannot hold inserted. OK stores field 15, fitted to 14 characters;
field 16 keeps its text, not even '?' of the insert reaches the file, and
the user is told why, as after a paste.

Usage: alarm_texts_atspi_e2e.py PATH_TO_PROGRAM
"""
import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import atspi_python, check, poll, run_in_xvfb  # noqa: E402
from device_user import Device, write_settings  # noqa: E402
from device_windows_e2e import (TEXTS, alarm_text_lines, alarm_times, close,  # noqa: E402
                                open_from_menu, settings_lines, text_field)

UNFOCUSED, HOSTILE, CLICKED = 15, 16, 14
HOSTILE_TEXT = "😀漢\nZ"
UNSTORABLE_MESSAGE = "Windows-1252"


def set_text(device, number, how, text):
    device.session.run([atspi_python(), os.path.join(HERE, "atspi_set_text.py"), "tempolaris",
                        TEXTS.title, text_field(device, number)["name"], how, text])


def texts_by_screen_reader(session):
    ini = write_settings(session, settings_lines(alarm_times(datetime.datetime.now())) + [
        "[Alarm-Texte]", f"AlarmText{HOSTILE:02}=Blutdruck"])
    session.accessibles()  # starts the accessibility bus, which the program looks for
    program = session.start_program()
    device = Device(session, program)
    open_from_menu(device, TEXTS)
    device.press(text_field(device, CLICKED))
    poll(f"field {CLICKED} focused", lambda: text_field(device, CLICKED)["focused"], timeout=5)

    set_text(device, UNFOCUSED, "set", "Nicht fokussiert")
    poll(f"field {UNFOCUSED} showing the new text",
         lambda: text_field(device, UNFOCUSED)["text"] == "Nicht fokussiert", timeout=5)
    set_text(device, HOSTILE, "insert", HOSTILE_TEXT)
    with open(program.log_path, errors="replace") as log_file:
        poll("the message why the text was refused",
             lambda: UNSTORABLE_MESSAGE in log_file.read() or None, timeout=5)
    check(text_field(device, HOSTILE)["text"] == "Blutdruck",
          f"field {HOSTILE} shows {text_field(device, HOSTILE)['text']!r}")
    check(text_field(device, CLICKED)["focused"], f"field {CLICKED} lost the focus")

    close(device, TEXTS, "OK")
    want = {f"AlarmText{UNFOCUSED:02}": "Nicht fokussie", f"AlarmText{HOSTILE:02}": "Blutdruck"}
    poll(f"the texts stored as {want}", lambda: all(
        alarm_text_lines(ini).get(k) == v for k, v in want.items()), timeout=5)
    check(program.poll() is None, "the program ended")


if __name__ == "__main__":
    sys.exit(run_in_xvfb(texts_by_screen_reader, __doc__))
