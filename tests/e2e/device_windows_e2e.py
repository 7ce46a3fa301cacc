#!/usr/bin/env python3
"""The device's other windows, as its user opens and uses them: each opened
from the menu panel ("M") and from the popup menu (right click on the plate
or on an LCD row), the information window from the side strip's " i"; each
placed beside the device and moving with it when the device is dragged;
each closed with "OK", "Abbr" or Escape. In them: the LCD switched to green
with white text, an alarm text changed and shown on the LCD, the hand
acknowledgements cleared in the overview, the help pages read.

Usage: device_windows_e2e.py PATH_TO_PROGRAM
"""
import collections
import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from device_window_e2e import Failure, check, poll, read_settings, run_in_xvfb  # noqa: E402
from device_user import (BARE_PLATE, LCD_ROWS, MAIN_WINDOW,  # noqa: E402
                         MENU_BUTTONS, QUIET_PARAMETERS, Device, shows_alarm,
                         write_settings)

# Offsets from the device window's top-left corner; the role a screen reader
# announces the window by.
Form = collections.namedtuple("Form", "what menu item title offset role")
START = Form("start-parameter window", "Startparamenter", "Startparameter",
             "Startparameter für Tempolaris", (17, 16), "frame")
ALARM = Form("alarm-parameter window", "Alarmparameter", "Alarmparameter", "Alarmparameter ",
             (18, 16), "frame")
TEXTS = Form("alarm-text editor", "Alarm-Texte", "Alarmtexte editieren", "Alarmtexte editieren",
             (18, 15), "frame")
OVERVIEW = Form("alarm overview", "Alarm-Übersicht", "Alarmübersicht", "Alarmübersicht", (0, 0),
                "dialog")
HELP = Form("help window", "Hilfe", "Bedienung", "Hilfe", (18, 16), "frame")
INFO = Form("information window", None, None, "Programminformation", (18, 16), "frame")
POPUP_ITEMS = [HELP, START, ALARM, TEXTS, OVERVIEW]  # top to bottom
INFO_BUTTON = "Programminformation"  # the accessible name of " i"

# Colours as a screenshot gives them, (r, g, b) of the stored 0x00BBGGRR.
LCD_RECT = (42, 40, 428, 73)  # the LCD in window pixels: x, y, width, height
BLUE_LIT = (0x80, 0x80, 0xFF)
GREEN_LIT = (0x80, 0xB3, 0x77)
YELLOW_TEXT = (0xFF, 0xFF, 0x00)
WHITE_TEXT = (0xFF, 0xFF, 0xFF)

NEW_TEXT = "Blutdruck"  # typed into field 5: shorter than 14 characters
TEXT_INDEX = 5
HAND_ACKS = [2, 5, 1]
AUTO_ACKS = [3, 0, 4]
CLEARED = "Anzahl gelöschter Quittierungen"  # the overview's count of cleared ones


def alarm_times(now):
    """Three alarms hours away, so none rings during the test; the first is
    the one due next."""
    return [((now.hour + 3 + i) % 24, (now.minute + 7) % 60) for i in range(3)]


def settings_lines(alarms):
    # Blue LCD with yellow text, so that both colours change.
    lines = QUIET_PARAMETERS + ["LCD-Txt-Color    =1", "LCD-Bkg-Color    =2"]
    order = sorted(range(len(alarms)), key=lambda i: alarms[i][0] * 60 + alarms[i][1])
    for slot, i in enumerate(order, start=1):
        hour, minute = alarms[i]
        lines += [f"[Alarm-Parameter{slot:02}]", f"Time-Sortierung={hour * 60 + minute}",
                  "Alarm ist aktiv=1", "Alarm-Kanal    =1", f"Alarm-Stunde   ={hour}",
                  f"Alarm-Minute   ={minute}",
                  f"AlarmText-Index={TEXT_INDEX if i == 0 else 1}", "Alarm gesetz   =1",
                  f"Anz Quittungen ={HAND_ACKS[i]}", f"Anz Auto-Quitt ={AUTO_ACKS[i]}"]
    return lines


def skip(form, why):
    print(f"SKIP the {form.what}: {why}")


def built_windows(device):
    """The windows the program has: a window that is not built yet has its
    menu button (or " i") disabled."""
    device.click("M")
    def panel():
        found = device.places(MAIN_WINDOW)
        buttons = {form: device.find(form.menu, "menu item", MAIN_WINDOW, found)
                   for form in POPUP_ITEMS}
        return (found, buttons) if all(buttons.values()) else None
    found, buttons = poll("the menu panel's buttons after 'M'", panel, timeout=10,
                          interval=0.1)
    built = {form: shown[0]["enabled"] for form, shown in buttons.items()}
    info = [a for a in found if a["name"] == INFO_BUTTON and a["window"] == MAIN_WINDOW]
    check(info, f"no side-strip button {INFO_BUTTON!r}")
    built[INFO] = info[0]["enabled"]
    device.focus()
    device.key("Escape")
    poll("the menu panel closed by Escape",
         lambda: not device.find("Hilfe", "menu item", MAIN_WINDOW), timeout=5)
    for form, there in built.items():
        if not there:
            skip(form, "its menu button is disabled, it is not built yet")
    return built


def wait_open(device, form):
    """Waits for the window to show where it belongs beside the device."""
    want = (device.pos[0] + form.offset[0], device.pos[1] + form.offset[1])
    last = []
    def placed():
        last[:] = [window_place(device, form)]
        return tuple(last[0] or ()) == want
    try:
        poll(f"the {form.what} ({form.title!r}) shown at {want}, the device at {device.pos}",
             placed, timeout=5, interval=0.1)
    except Failure as failure:
        raise Failure(f"{failure}; it lies at {last[0]}") from None
    role = device.window_showing(form.title)["role"]
    check(role == form.role, f"the {form.what} is announced as a {role!r}, not a {form.role!r}")


def window_place(device, form):
    window = device.window_showing(form.title)
    return window["extents"][:2] if window else None


def open_from_menu(device, form):
    device.click("M")
    button = device.wait_accessible(form.menu, "menu item", MAIN_WINDOW)
    check(button["enabled"], f"the menu-panel button {form.menu!r} is disabled")
    device.click_at(MENU_BUTTONS[form.menu])
    return wait_open(device, form)


def open_from_popup(device, form, place, built):
    """Chooses the window's item in the popup menu by its keyboard path: a
    screen reader does not reach a popup menu's items in Qt. The keys go to
    the device window, which hands them to its open popup."""
    device.focus()
    device.click_at(place, button=3)
    at = (device.pos[0] + place[0], device.pos[1] + place[1])
    poll(f"the popup menu at {at}", lambda: device.window_at(at), timeout=5,
         interval=0.1)
    # Down moves over the enabled items only.
    before = POPUP_ITEMS[:POPUP_ITEMS.index(form)]
    device.key(*["Down"] * (1 + sum(built[f] for f in before)), "Return")
    return wait_open(device, form)


def control(device, form, name, role="push button"):
    return device.wait_accessible(name, role, form.title)


def close(device, form, how):
    """Closes the window with its button how, or with the Escape key."""
    if how == "Escape":
        device.focus_window(form.title)
        device.key("Escape")
    else:
        device.press(control(device, form, how))
    poll(f"the {form.what} closed by {how}", lambda: not device.window_showing(form.title),
         timeout=5, interval=0.1)
    check(device.program.poll() is None, f"{how} in the {form.what} ended the program")


def follows_drag(device, form, by):
    """Drags the device; the open window moves by the same amount."""
    before = window_place(device, form)
    device.drag(by)
    want = (before[0] + by[0], before[1] + by[1])
    try:
        poll(f"the {form.what} moved along to {want}",
             lambda: tuple(window_place(device, form) or ()) == want, timeout=5, interval=0.1)
    except Failure as failure:
        raise Failure(f"{failure}; it lies at {window_place(device, form)}") from None


def lcd_colours(device):
    """How many pixels of each colour the LCD shows on screen."""
    shot = device.session.screenshot()
    x0, y0 = device.pos[0] + LCD_RECT[0], device.pos[1] + LCD_RECT[1]
    return collections.Counter(shot(x, y) for x in range(x0, x0 + LCD_RECT[2])
                               for y in range(y0, y0 + LCD_RECT[3]))


def lcd_in(device, background, text, old):
    last = []
    def seen():
        last[:] = [lcd_colours(device)]
        counts = last[0]
        return (counts.most_common(1)[0][0] == background and counts[text] > 100
                and not any(counts[c] for c in old))
    try:
        poll(f"the LCD in {background} with text in {text}", seen, timeout=5, interval=0.2)
    except Failure as failure:
        raise Failure(f"{failure}; it shows {last[0].most_common(4)}") from None


def parameters(ini):
    return {k: v.strip() for k, v in read_settings(ini)["Parameter-Record"].items()}


def start_parameters(device, ini, built):
    """The LCD switched to green with white text, seen on screen and stored."""
    if not built[START]:
        return
    lcd_in(device, BLUE_LIT, YELLOW_TEXT, [GREEN_LIT, WHITE_TEXT])
    open_from_menu(device, START)
    for name in ("Hintergrund grün", "Schrift weiß"):
        device.press(control(device, START, name, "radio button"))
        poll(f"{name!r} chosen", lambda: control(device, START, name, "radio button")["checked"],
             timeout=5, interval=0.1)
    close(device, START, "OK")
    lcd_in(device, GREEN_LIT, WHITE_TEXT, [BLUE_LIT, YELLOW_TEXT])
    stored = parameters(ini)
    check((stored.get("LCD-Bkg-Color"), stored.get("LCD-Txt-Color")) == ("1", "4"),
          f"the settings file holds the LCD colours {stored}")

    open_from_popup(device, START, LCD_ROWS[0], built)
    follows_drag(device, START, (40, 30))
    close(device, START, "Escape")


def alarm_parameters(device, built):
    if not built[ALARM]:
        return
    open_from_menu(device, ALARM)
    close(device, ALARM, "Abbr")
    open_from_popup(device, ALARM, BARE_PLATE, built)
    follows_drag(device, ALARM, (-40, -30))
    close(device, ALARM, "Escape")


def alarm_text_lines(ini):
    """The alarm-text lines of the settings file as written, blanks kept."""
    with open(ini, encoding="cp1252") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return {line.split("=", 1)[0].strip(): line.split("=", 1)[1]
            for line in lines if line.startswith("AlarmText") and "=" in line}


def type_into(device, form, field, text):
    device.focus_window(form.title)
    device.press(field)
    poll(f"the text field {field['name']!r} focused",
         lambda: control(device, form, field["name"], field["role"])["focused"],
         timeout=5, interval=0.1)
    device.key("ctrl+a")
    device.session.run(["xdotool", "type", "--delay", "30", text])
    device.key("Tab")  # leaving the field takes the text


def text_field(device, number):
    """The editor's field of text number."""
    fields = [a for a in device.places(TEXTS.title)
              if a["role"] == "text" and f"{number:02}" in a["name"]]
    check(len(fields) == 1, f"{len(fields)} text fields named with {number:02}")
    return fields[0]


def alarm_texts(device, ini, alarm, built):
    """An alarm text changed: in the settings file and on LCD row 1; "Abbr"
    drops a change."""
    if not built[TEXTS]:
        return
    key = f"AlarmText{TEXT_INDEX:02}"
    # Stored as the next start reads it: without the blanks that fill it to 14.
    want = NEW_TEXT
    open_from_menu(device, TEXTS)
    type_into(device, TEXTS, text_field(device, TEXT_INDEX), NEW_TEXT)
    close(device, TEXTS, "OK")
    try:
        poll(f"{key} stored as {want!r}", lambda: alarm_text_lines(ini).get(key) == want,
             timeout=5)
    except Failure as failure:
        raise Failure(f"{failure}; it reads {alarm_text_lines(ini).get(key)!r}") from None

    device.click("Alarmbetrieb")
    device.wait_mode("Alarmbetrieb")
    device.wait_row(1, f"the next alarm with {NEW_TEXT!r}", shows_alarm("", *alarm, NEW_TEXT))

    open_from_popup(device, TEXTS, LCD_ROWS[1], built)
    follows_drag(device, TEXTS, (40, 30))
    field = text_field(device, TEXT_INDEX)
    check((field["text"] or "").rstrip() == NEW_TEXT,
          f"field {TEXT_INDEX} shows {field['text']!r} after OK")
    type_into(device, TEXTS, field, "Zucker")
    close(device, TEXTS, "Abbr")
    check(alarm_text_lines(ini).get(key) == want,
          f"'Abbr' changed {key}: {alarm_text_lines(ini).get(key)!r}")


def ack_counts(ini):
    settings = read_settings(ini)
    return sorted((section.get("Anz Quittungen", "").strip(),
                   section.get("Anz Auto-Quitt", "").strip())
                  for name, section in settings.items()
                  if name.startswith("Alarm-Parameter")
                  and section.get("Alarm gesetz", "").strip() == "1")


def overview(device, ini, built):
    """The hand acknowledgements cleared: zeros in the settings file, the
    self-acknowledgements kept."""
    if not built[OVERVIEW]:
        return
    open_from_menu(device, OVERVIEW)
    device.press(control(device, OVERVIEW, "Reset"))
    device.press(control(device, OVERVIEW, "Löschen"))
    want = sorted(("0", str(n)) for n in AUTO_ACKS)
    last = []
    def cleared():
        last[:] = [ack_counts(ini)]
        return last[0] == want
    try:
        poll("the hand acknowledgements cleared in the settings file", cleared, timeout=5)
    except Failure as failure:
        raise Failure(f"{failure}; (hand, auto) counts read {last[0]}") from None
    total = str(sum(HAND_ACKS))
    poll(f"the overview showing {total} acknowledgements cleared",
         lambda: [a for a in device.find(CLEARED, window=OVERVIEW.title)
                  if a["description"].strip() == total], timeout=5, interval=0.1)
    # The question lies over "OK" until it is closed.
    device.press(control(device, OVERVIEW, "Zurück"))
    poll("the question closed by 'Zurück'", lambda: not device.find(CLEARED, window=OVERVIEW.title),
         timeout=5, interval=0.1)
    close(device, OVERVIEW, "OK")

    open_from_popup(device, OVERVIEW, BARE_PLATE, built)
    close(device, OVERVIEW, "Escape")


def page_text(device, form, line):
    """Waits until a showing text of the window holds line; returns it."""
    def found():
        return [a["text"] for a in device.places(form.title) if a["text"] and line in a["text"]]
    return poll(f"the help page with {line!r}", found, timeout=5, interval=0.1)[0]


def current_page(device):
    """The chosen tab: a screen reader reads it as the tab list's name."""
    tabs = [a["name"] for a in device.places(HELP.title) if a["role"] == "page tab list"]
    return tabs[0] if tabs else None


PAGES = [  # a tab, and a line its page shows
    ("Die Anzeige", "Die Anzeige simuliert ein handelsübliches LCD mit 2 Zeilen zu je 24 Zeichen"),
    ("Die Anzeige", "10..24  Alarmtext"),
    ("Die Parameter", "       StartOpt1   : boolean; //Uhr beim Start auf PC-Zeit stellen"),
    ("Verlauf", "oder Programm lief nicht."),
    ("Die Modi", "4. Alarme einrichten"),
]


def help_window(device, built):
    """The pages shown tab by tab; the page last chosen shows again."""
    if not built[HELP]:
        return
    open_from_menu(device, HELP)
    check(current_page(device) == "Sinn dieser Uhr",
          f"the help window opened on {current_page(device)!r}, not on 'Sinn dieser Uhr'")
    page_text(device, HELP, "Diese Uhr wurde entwickelt")
    for tab, line in PAGES:
        device.press(control(device, HELP, tab, "page tab"))
        page_text(device, HELP, line)
    close(device, HELP, "OK")

    open_from_popup(device, HELP, LCD_ROWS[0], built)
    last_tab, last_line = PAGES[-1]
    check(current_page(device) == last_tab,
          f"the help window reopened on {current_page(device)!r}, not on {last_tab!r}")
    page_text(device, HELP, last_line)
    follows_drag(device, HELP, (-40, -30))
    close(device, HELP, "Escape")


def information(device, built):
    if not built[INFO]:
        return
    device.click(" i")
    wait_open(device, INFO)
    follows_drag(device, INFO, (40, 30))
    close(device, INFO, "OK")
    device.click(" i")
    wait_open(device, INFO)
    close(device, INFO, "Escape")


def use_windows(session):
    alarms = alarm_times(datetime.datetime.now())
    ini = write_settings(session, settings_lines(alarms))
    session.accessibles()  # starts the accessibility bus, which the program looks for
    # The start's LED test may run on: nothing here looks at the LEDs.
    device = Device(session, session.start_program())

    built = built_windows(device)
    start_parameters(device, ini, built)
    alarm_parameters(device, built)
    alarm_texts(device, ini, alarms[0], built)
    overview(device, ini, built)
    help_window(device, built)
    information(device, built)
    check(device.program.poll() is None, "the program ended")


def main():
    return run_in_xvfb(use_windows, __doc__)


if __name__ == "__main__":
    sys.exit(main())
