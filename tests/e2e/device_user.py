"""A user at the device window: clicks its keys where they are drawn, types
its keyboard shortcuts, reads the LCD rows and key states as a screen reader
does, and hears what SDL's disk driver captured.
"""
import array
import json
import os
import re
import subprocess
import sys
import threading
import time

from device_window_e2e import HERE, Failure, atspi_python, poll

# Centres of the keys, in window pixels.
MODE_KEYS = {"Uhrenbetrieb": (516, 37), "Uhr  stellen": (516, 63),
             "Alarmbetrieb": (516, 88), "Alarmeingabe": (516, 113)}
PLACES = dict(MODE_KEYS, **{
    "left": (525, 177), "right": (633, 177), "up": (579, 153), "down": (580, 197),
    "Auswahl": (293, 188), "Löschen": (373, 188), "OK": (451, 188),
    "Alarm Quittieren": (96, 188),
    "x": (678, 14), "-": (678, 30), "M": (678, 70), " i": (678, 90),
    # The exit question, opened at (496,16).
    "Ja": (575, 119), "Nein": (575, 151), "in Taskleiste": (575, 183),
})
# Menu-panel buttons, opened with "M", and other window pixels to click on.
MENU_BUTTONS = {"Hilfe": (575, 36), "Startparamenter": (575, 62), "Alarmparameter": (575, 88),
                "Alarm-Texte": (575, 114), "Alarm-Übersicht": (575, 140), "Verlauf": (575, 166)}
BARE_PLATE = (12, 150)  # no key, panel or label over it
LCD_ROWS = [(150, 56), (150, 91)]  # on LCD rows 0 and 1
MAIN_WINDOW = "Tempolaris"  # the device window's accessible name
LATCHING = ("check box", "toggle button", "radio button")
LED_TEST_S = 4.0  # the start's LED test, about 3.3 s, takes the LEDs meanwhile

ROW0 = re.compile(r"^(..) (\d\d):(\d\d):(\d\d)   (\d\d)\.(\d\d)\.(\d{4})$")
# Row 1 in alarm entry: the mark, the time and the text, if one is chosen.
ENTRY_ROW1 = re.compile(r"^K(\d) (\d\d):(\d\d) (.*)$")

RATE = 48000  # the player's output: 16-bit stereo at 48 kHz
FRAME = RATE // 200  # 5 ms
LOUD = 800  # peak of a frame that carries sound


class Device:
    """The running program's window, as one user operates it."""

    def __init__(self, session, program):
        self.session = session
        self.program = program
        self.window = poll("the device window", session.device_window, timeout=20)
        self.pos = session.window_position(self.window)

    def click(self, name, times=1):
        x, y = PLACES[name]
        args = ["xdotool", "mousemove", str(self.pos[0] + x), str(self.pos[1] + y),
                "click"]
        if times > 1:
            args += ["--repeat", str(times), "--delay", "60"]
        self.session.run(args + ["1"])

    def focus(self):
        # No window manager: focus is given directly, as a click would.
        self.session.run(["xdotool", "windowfocus", "--sync", self.window])

    def key(self, *keysyms):
        self.session.run(["xdotool", "key", "--delay", "60"] + list(keysyms))

    def accessibles(self):
        return self.session.accessibles()

    def rows(self):
        """The two LCD rows as read out; None until the LCD is found."""
        rows = {a["description"]: a["name"] for a in self.accessibles()
                if a["description"] in ("Zeile 1", "Zeile 2")}
        return [rows["Zeile 1"], rows["Zeile 2"]] if len(rows) == 2 else None

    def wait_row(self, index, what, probe, timeout=5):
        """Polls row index until probe(text) gives something true; returns that."""
        last = []
        def seen():
            last[:] = [self.rows()]
            return probe(last[0][index]) if last[0] else None
        try:
            return poll(f"row {index} to show {what}", seen, timeout=timeout, interval=0.05)
        except Failure as failure:
            raise Failure(f"{failure}; the rows read {last[0]}") from None

    def watch_rows(self, seconds):
        """Starts watching the rows; returns a function that waits for the
        watch to end and gives the row pairs shown meanwhile, in order."""
        watcher = subprocess.Popen(
            [atspi_python(), os.path.join(HERE, "atspi_rows.py"), "tempolaris", str(seconds)],
            env=self.session.env, stdout=subprocess.PIPE, text=True)
        if watcher.stdout.readline().strip() != "ready":
            watcher.wait()
            raise Failure("the LCD rows could not be watched")

        def seen():
            out, _ = watcher.communicate(timeout=seconds + 15)
            return [json.loads(line) for line in out.splitlines()]
        return seen

    def mode_keys(self):
        # Qt reports latching keys as check boxes, toggle or radio buttons;
        # the labels beside them carry the same names.
        return {a["name"]: a["checked"] for a in self.accessibles()
                if a["name"] in MODE_KEYS and a["role"] in LATCHING}

    def wait_mode(self, name, timeout=5):
        """Waits until the mode key named alone is shown pressed."""
        want = {k: k == name for k in MODE_KEYS}
        last = []
        def seen():
            last[:] = [self.mode_keys()]
            return last[0] == want
        try:
            poll(f"the mode key {name!r} alone pressed", seen, timeout=timeout, interval=0.1)
        except Failure as failure:
            raise Failure(f"{failure}; the keys read {last[0]}") from None

    def led(self, name):
        found = [a["description"] for a in self.accessibles()
                 if a["name"].startswith(f"LED {name}: ")]
        return found[0] if found else None

    def wait_led_lit(self, name, timeout=5):
        # For a steady LED: a blinking one may be dark at every read.
        poll(f"the LED {name!r} lit", lambda: self.led(name) == "an", timeout=timeout,
             interval=0.05)

    def places(self, window=None):
        """The showing accessibles, with where each lies and its text; only
        those of the window of that title, if one is given."""
        args = [atspi_python(), os.path.join(HERE, "atspi_tree.py"), "tempolaris", "--places"]
        result = self.session.run(args + (["--window", window] if window else []))
        return json.loads(result.stdout)

    def find(self, name, role=None, window=None, found=None):
        """The showing accessibles named name, of that role, in that window."""
        found = self.places(window) if found is None else found
        return [a for a in found if a["name"] == name and role in (None, a["role"])
                and window in (None, a["window"])]

    def wait_accessible(self, name, role=None, window=None, timeout=5):
        """Waits until an accessible named name shows; returns the first."""
        found = poll(f"{role or 'an accessible'} {name!r} shown" +
                     (f" in {window!r}" if window else ""),
                     lambda: self.find(name, role, window), timeout=timeout, interval=0.1)
        return found[0]

    def window_showing(self, title):
        """The top-level window accessible named title, if it shows."""
        found = [a for a in self.places(title) if a["window"] == title and a["name"] == title
                 and a["parent"] == "tempolaris"]
        return found[0] if found else None

    def click_screen(self, x, y, button=1):
        self.session.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def click_at(self, place, button=1):
        """Clicks at a window pixel."""
        self.click_screen(self.pos[0] + place[0], self.pos[1] + place[1], button)

    def press(self, accessible, button=1):
        """Clicks the centre of an accessible found by places()."""
        x, y, width, height = accessible["extents"]
        self.click_screen(x + width // 2, y + height // 2, button)

    def focus_window(self, title):
        """Gives the keyboard to the program's window of that title."""
        ids = self.session.run(["xdotool", "search", "--onlyvisible", "--name",
                                f"^{re.escape(title)}$"], check=False).stdout.split()
        if len(ids) != 1:
            raise Failure(f"{len(ids)} visible X windows titled {title!r}, want 1")
        self.session.run(["xdotool", "windowfocus", "--sync", ids[0]])

    def window_at(self, place):
        """The id of a visible X window with its top-left corner at place."""
        ids = self.session.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                               check=False).stdout.split()
        for window in ids:
            try:
                if self.session.window_position(window) == tuple(place):
                    return window
            except Failure:  # gone meanwhile
                pass
        return None

    def drag(self, by):
        """Drags the device by its bare plate; waits until it has moved."""
        x, y = (self.pos[0] + BARE_PLATE[0], self.pos[1] + BARE_PLATE[1])
        run = self.session.run
        run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
        for step in range(1, 5):
            run(["xdotool", "mousemove", str(x + by[0] * step // 4),
                 str(y + by[1] * step // 4)])
        run(["xdotool", "mouseup", "1"])
        want = (self.pos[0] + by[0], self.pos[1] + by[1])
        poll(f"the device window at {want}",
             lambda: self.session.window_position(self.window) == want, timeout=5)
        self.pos = want

    def showing(self, name):
        return [a for a in self.accessibles() if a["name"] == name and a["showing"]]

    def wait_exit(self, timeout=10):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s") from None


def row0_time(text):
    """(hour, minute, second) shown on row 0, or None when it shows no time."""
    match = ROW0.match(text)
    return tuple(int(g) for g in match.groups()[1:4]) if match else None


def seconds_after(later, earlier):
    """Seconds from one time of day (hour, minute, second) to a later one,
    across midnight."""
    return ((later[0] - earlier[0]) * 3600 + (later[1] - earlier[1]) * 60 +
            later[2] - earlier[2]) % 86400


def entry(text):
    """(channel, hour, minute, text) of an alarm-entry row 1, or None."""
    match = ENTRY_ROW1.match(text)
    if not match:
        return None
    return int(match[1]), int(match[2]), int(match[3]), match[4].rstrip()


def alarm_row(mark, hour, minute, text):
    """Row 1 showing an alarm, up to its text: mark "K1".."K4" in alarm entry,
    blanks elsewhere. A text keeps the padding it was stored with."""
    return f"{mark:<2} {hour:02}:{minute:02} {text}"


def shows_alarm(mark, hour, minute, text):
    want = alarm_row(mark, hour, minute, text)
    return lambda row: row.rstrip() == want


def steps(current, target, modulo):
    """The cursor key and the number of presses that take a field there."""
    up = (target - current) % modulo
    return ("up", up) if up <= modulo - up else ("down", modulo - up)


def write_settings(session, lines):
    path = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    return path


# A quiet start: no seconds tick or hour gong to mix with what a test listens
# for, and channel 1 on a tone short enough to leave gaps between repeats.
QUIET_PARAMETERS = [
    "[Parameter-Record]", "Start-Option3    =0", "Stundengong ein  =0", "Autostart        =0",
    "Kanal1-WAV-Index =5",
]


JOIN_FRAMES = 30  # gaps shorter than this many frames of 5 ms join


def sound_events(path, since=0.0, until=None):
    """(start, length) in seconds of output of each stretch of sound in the
    captured file, from since on (up to until); gaps under 150 ms join."""
    with open(path, "rb") as f:
        f.seek(int(since * RATE) * 4)
        raw = f.read() if until is None else f.read(max(0, int((until - since) * RATE) * 4))
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) - len(raw) % 4])
    if sys.byteorder != "little":
        samples.byteswap()
    loud = []
    for start in range(0, len(samples) // 2 - FRAME, FRAME):
        chunk = samples[2 * start:2 * (start + FRAME)]
        loud.append(max(max(chunk), -min(chunk)) > LOUD)
    events, begin, last = [], None, None
    join = JOIN_FRAMES
    for i, on in enumerate(loud):
        if not on:
            continue
        if begin is None or i - last > join:
            if begin is not None:
                events.append((begin, last + 1))
            begin = i
        last = i
    if begin is not None:
        events.append((begin, last + 1))
    return [(since + b * FRAME / RATE, (e - b) * FRAME / RATE) for b, e in events]


# Spacings of sounds are measured on the wall clock when they were written:
# a buffer of 4096 frames (85 ms) at either end, and on a loaded machine the
# program's and the test's scheduling. A missed or an extra tick or tone is
# off by half a step or more.
PACE_SLACK_S = 0.2


def paced(times, step):
    """Each gap is step, and the whole run keeps step's pace: no drift."""
    gaps = [b - a for a, b in zip(times, times[1:])]
    return (all(abs(gap - step) <= PACE_SLACK_S for gap in gaps) and
            abs(times[-1] - times[0] - step * len(gaps)) <= PACE_SLACK_S)


class AudioClock:
    """When each part of the captured stream was written, on the monotonic
    clock. SDL's disk driver paces its writes by sleeping a buffer's length
    after each, so under load the stream falls behind real time; the times a
    user hears things at are the times they were written."""

    def __init__(self, path, interval=0.005):
        self.path = path
        self.started = time.monotonic()
        self.marks = []  # (monotonic time, bytes written by then)
        self.interval = interval
        self.running = True
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        while self.running:
            try:
                size = os.path.getsize(self.path)
            except OSError:
                size = 0
            if not self.marks or size != self.marks[-1][1]:
                self.marks.append((time.monotonic(), size))
            time.sleep(self.interval)

    def stop(self):
        self.running = False
        self.thread.join()

    def events(self, since=0.0):
        """sound_events of the part of the stream whose writing was seen, so
        each has a time it was written at; a stretch that may still have been
        going on at that end is left out."""
        seen = self.marks[-1][1] / (RATE * 4) if self.marks else 0.0
        open_end = seen - JOIN_FRAMES * FRAME / RATE
        return [(start, length) for start, length in sound_events(self.path, since, seen)
                if start + length < open_end]

    def written_at(self, seconds):
        """When, in seconds since the clock started, the stream came to hold
        that many seconds of output."""
        wanted = seconds * RATE * 4
        for at, size in self.marks:
            if size >= wanted:
                return round(at - self.started, 3)
        return None

    def now(self):
        return time.monotonic() - self.started

    def seconds_now(self):
        return os.path.getsize(self.path) / (RATE * 4)
