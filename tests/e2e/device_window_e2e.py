#!/usr/bin/env python3
"""The device window of the built program in Xvfb: first start, its files,
the colours on screen, what a screen reader finds, and a second start that
brings the first forward. Everything runs on one private session bus.

Usage: device_window_e2e.py PATH_TO_PROGRAM
"""
import configparser
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
OWN_HOME_VAR = "TEMPOLARIS_E2E_HOME"
HERE = os.path.dirname(os.path.abspath(__file__))

# Window coordinates of the places the screenshot is read at.
LCD_INSIDE = [(44, 42), (455, 109)]  # LCD background, clear of the text rows
MODE_LED_1 = (496 + 134 + 7, 21 + 15 + 4)  # centre of Panel_LED1B in Panel2
CHANNEL_LEDS = [(334 + 7, 149), (372 + 7, 149), (411 + 7, 149), (448 + 7, 149)]

BLUE_LCD_LIT = (128, 128, 255)  # 0xFF8080
MODE_LED_ON_BLUE = (128, 128, 255)  # 0xFF8080
CHANNEL_LED_OFF = (0x53, 0x09, 0x30)  # 0x300953


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout, interval=0.1):
    """Calls probe until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Session:
    """Xvfb and everything started on it; all of it is ended on exit."""

    def __init__(self, program, home=None):
        """home: a folder made by make_home; by default the one the session
        bus of run_on_own_bus was started with, which that run removes."""
        self.program = program
        self.started = []
        given = home or os.environ.get(OWN_HOME_VAR)
        self.owns_home = given is None
        self.home = given or make_home()
        self.config = os.path.join(self.home, ".config")
        self.display = None  # chosen by Xvfb
        self.env = {
            k: v for k, v in os.environ.items()
            if k not in ("QT_QPA_PLATFORM", "APPDATA", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")
        }
        self.env.update(private_dirs(self.home), SDL_AUDIODRIVER="dummy",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def start(self, args, **kwargs):
        # A process group of its own, so ending it ends its children too.
        log = open(os.path.join(self.home, f"log-{len(self.started)}.txt"), "wb")
        proc = subprocess.Popen(args, env=self.env, start_new_session=True,
                                stdout=log, stderr=subprocess.STDOUT, **kwargs)
        log.close()
        proc.log_path = log.name
        self.started.append(proc)
        return proc

    def start_xvfb(self):
        # Xvfb picks a free display itself and reports it, so tests running
        # side by side never share one. It listens on the abstract socket
        # alone: probing a display, a server unlinks the socket file of the
        # one that owns it and, with two listeners, keeps that display too;
        # its clients then reach the other server. An abstract socket is
        # claimed by the kernel in one step. No reset when the last client
        # leaves: a server resetting after the readiness probe refused the
        # program's connection.
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", "-nolisten", "unix", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as reported:
            number = reported.readline().strip()
        check(number.isdigit(), "Xvfb did not report its display")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        poll("Xvfb", lambda: self.run(["xdotool", "getmouselocation"],
                                      check=False).returncode == 0, timeout=10)

    def start_program(self):
        return self.start([self.program], cwd=self.home)

    def accessibles(self):
        """What a screen reader finds of the program, as a list of dicts."""
        result = self.run([atspi_python(), os.path.join(HERE, "atspi_tree.py"), "tempolaris"])
        return json.loads(result.stdout)

    def run(self, args, check=True, timeout=15):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result

    def device_window(self):
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", "^Tempolaris"],
                          check=False)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def window_position(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def screenshot(self):
        """The root window as rows of (r, g, b)."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=15, check=True).stdout
        fields, offset = [], 0
        while len(fields) < 4:  # magic, width, height, maxval
            while data[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        check(fields[0] == b"P6", "screenshot is not a binary PPM")
        width = int(fields[1])
        pixels = data[offset + 1:]
        return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])

    def print_logs(self):
        """What the processes started wrote, the end of each, to tell a
        failure's cause."""
        for proc in self.started:
            with open(proc.log_path, errors="replace") as log:
                text = log.read()[-3000:]
            state = "running" if proc.poll() is None else f"ended with {proc.returncode}"
            print(f"--- {' '.join(map(str, proc.args))} ({state}):\n{text}", file=sys.stderr)

    def close(self):
        for proc in reversed(self.started):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                    proc.wait(timeout=5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(proc.pid, signal.SIGKILL)
                        proc.wait(timeout=5)
                    except ProcessLookupError:
                        pass
        if self.owns_home:
            shutil.rmtree(self.home, ignore_errors=True)


def make_home(parent=None):
    """A fresh home with a private runtime folder, as a login gives one."""
    home = tempfile.mkdtemp(prefix="tempolaris-e2e-", dir=parent)
    os.mkdir(os.path.join(home, "run"), 0o700)
    return home


def keep_notification_daemons_unstarted(home):
    """The bus would start whichever installed daemon it finds at the first
    notification, and its windows would take the focus from the device: a
    test has the notification service it starts itself, or none."""
    services = os.path.join(home, ".local", "share", "dbus-1", "services")
    os.makedirs(services)
    with open(os.path.join(services, "org.freedesktop.Notifications.service"), "w") as f:
        f.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n")


def private_dirs(home):
    # Every per-user folder inside home: nothing falls back to a path that
    # another test, or the machine's own user, shares (~/.cache/at-spi/bus,
    # fontconfig and dconf caches).
    return {"HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "run"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share")}


def run_on_own_bus(argv):
    """Re-runs argv under a session bus of its own, started with a home and
    runtime folder of its own; the accessibility bus it launches then lives
    in that runtime folder. Returns the exit status, or None when already on
    that bus. The bus ends with argv: no daemon stays behind."""
    if os.environ.get(OWN_HOME_VAR):
        return None
    home = make_home()
    keep_notification_daemons_unstarted(home)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "AT_SPI_BUS_ADDRESS")}
    env.update(private_dirs(home), **{OWN_HOME_VAR: home})
    try:
        return subprocess.run(["dbus-run-session", "--", sys.executable] + argv,
                              env=env).returncode
    finally:
        shutil.rmtree(home, ignore_errors=True)


def atspi_python():
    """An interpreter that has the AT-SPI bindings (Debian's, under pyenv)."""
    try:
        import pyatspi  # noqa: F401
        return sys.executable
    except ImportError:
        return "/usr/bin/python3"


def read_settings(path):
    parser = configparser.ConfigParser(delimiters=("=",), interpolation=None)
    parser.optionxform = str
    with open(path, encoding="cp1252") as f:
        parser.read_string(f.read())
    return parser


def seconds_of_day(text):
    t = datetime.datetime.strptime(text.strip(), "%H:%M:%S").time()
    return t.hour * 3600 + t.minute * 60 + t.second


def within_seconds(text, earliest, latest):
    """The time of day in text lies between the two datetimes, a second of slack."""
    value = seconds_of_day(text)
    day = 86400
    low = (earliest.hour * 3600 + earliest.minute * 60 + earliest.second - 1) % day
    span = int((latest - earliest).total_seconds()) + 2
    return (value - low) % day <= span


def pixel_at(session, window_pos, place):
    shot = session.screenshot()
    return shot(window_pos[0] + place[0], window_pos[1] + place[1])


def first_start(session):
    session.accessibles()  # starts the accessibility bus, which the program looks for
    started = time.monotonic()
    first = session.start_program()
    window = poll("the device window", session.device_window, timeout=20)
    check(first.poll() is None, "the first copy ended")
    pos = session.window_position(window)

    ini = os.path.join(session.config, "Tempolaris", "Tempolaris.ini")
    poll("the settings file", lambda: os.path.exists(ini), timeout=10)
    settings = read_settings(ini)
    check(settings.sections() == ["Last start"],
          f"settings file sections after the first start: {settings.sections()}")
    check("1:" in settings["Last start"], "no start time under Last start 1:")
    check(os.path.exists(os.path.join(session.config, "autostart", "Tempolaris.desktop")),
          "autostart entry missing after the first start")

    # A window is mapped before its first paint has reached the screen.
    for place in LCD_INSIDE:
        poll(f"the lit LCD background {BLUE_LCD_LIT} at {place}",
             lambda: pixel_at(session, pos, place) == BLUE_LCD_LIT, timeout=10, interval=0.1)

    # The LED test runs about 3.3 s, lighting each LED in turn; afterwards
    # only the start mode's LED stays lit.
    time.sleep(max(0.0, started + 4.0 - time.monotonic()))
    def led_test_over():
        shot = session.screenshot()
        at = lambda p: shot(pos[0] + p[0], pos[1] + p[1])
        return (at(MODE_LED_1) == MODE_LED_ON_BLUE and
                all(at(p) == CHANNEL_LED_OFF for p in CHANNEL_LEDS))
    poll("mode LED 1 lit and the channel LEDs dark after the LED test", led_test_over,
         timeout=10, interval=0.25)
    return first, window, pos, ini


def screen_reader_view(session):
    def seen():
        found = session.accessibles()
        return found if any(a["name"] == "Alarm Quittieren" for a in found) else None
    found = poll("the device over AT-SPI", seen, timeout=10, interval=0.5)
    by_name = {a["name"]: a for a in found}

    check("  Keine Alarme          " in by_name, "row 1 is not read out as '  Keine Alarme'")
    check(any(len(n) == 24 and n[5:6] == ":" and n[16:17] == "." for n in by_name),
          "no row 0 with the time and date among the names")
    # The state is in the name, as a screen reader reads a panel.
    expected = {"LED Uhrenbetrieb": "an", "LED Alarmbetrieb": "aus", "LED K 1": "aus"}
    for name, state in expected.items():
        check(f"{name}: {state}" in by_name, f"no accessible named {name}: {state!r}")
    for name in ("Alarm Quittieren", "BackLight", "Auswahl", "Löschen", "OK"):
        check(by_name.get(name, {}).get("role") == "push button", f"no push button {name!r}")
    # Latching keys: Qt reports them as check boxes, toggle or radio buttons.
    latching = ("check box", "toggle button", "radio button")
    keys = {a["name"]: a["checked"] for a in found if a["role"] in latching}
    check(keys == {"Uhrenbetrieb": True, "Uhr  stellen": False, "Alarmbetrieb": False,
                   "Alarmeingabe": False},
          f"the mode keys read out as {keys}, want only Uhrenbetrieb down")


def second_start(session, first, window, pos, ini):
    # Cover the device with another window; the second start must raise it.
    cover = os.path.join(session.home, "cover.ppm")
    with open(cover, "wb") as f:
        f.write(b"P6 600 200 255\n" + bytes(600 * 200 * 3))
    lcd = LCD_INSIDE[1]
    session.start(["display", "-geometry", f"+{pos[0] + 20}+{pos[1] + 20}", cover])
    poll("the covering window",
         lambda: pixel_at(session, pos, lcd) == (0, 0, 0), timeout=10, interval=0.2)

    time.sleep(1.1)  # the second start's time of day differs from the first's
    before = datetime.datetime.now()
    second = session.start_program()
    try:
        code = second.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the second copy did not end within 15 s")
    after = datetime.datetime.now()
    if code != 0:
        with open(second.log_path, errors="replace") as log:
            raise Failure(f"the second copy ended with {code}: {log.read()}")

    poll("the first copy's window in front of the cover",
         lambda: pixel_at(session, pos, lcd) == BLUE_LCD_LIT, timeout=5, interval=0.2)
    focus = session.run(["xdotool", "getwindowfocus"], check=False).stdout.strip()
    check(focus == window, f"focus on {focus}, not on the device window {window}")
    check(first.poll() is None, "the first copy ended when the second started")
    check(session.device_window() == window, "the first copy's window is gone")

    start = read_settings(ini)["Last start"]["1:"]
    check(within_seconds(start, before, after),
          f"Last start 1: holds {start}, not the second start ({before:%H:%M:%S})")


def run_without_display(body, doc):
    """Runs body(program) for the program named on the command line, for tests
    that need no display; returns the exit status."""
    if len(sys.argv) != 2:
        print(doc, file=sys.stderr)
        return 2
    try:
        body(os.path.abspath(sys.argv[1]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


def run_in_xvfb(body, doc):
    """Runs body(session) against the program named on the command line, in
    Xvfb on a session bus of its own; returns the exit status."""
    if len(sys.argv) != 2:
        print(doc, file=sys.stderr)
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
        body(session)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        session.print_logs()
        return 1
    finally:
        session.close()
    print("PASS")
    return 0


def first_and_second_start(session):
    first, window, pos, ini = first_start(session)
    screen_reader_view(session)
    second_start(session, first, window, pos, ini)


def main():
    return run_in_xvfb(first_and_second_start, __doc__)


if __name__ == "__main__":
    sys.exit(main())
