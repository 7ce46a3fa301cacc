#!/usr/bin/env python3
"""Time from a key press to the changed LCD row on screen, in Xvfb.

In clock setting, each click on the cursor key "up" raises the hour on row 0.
The click is sent through XTEST; from its button release (a key acts on
release) the hour digits are read back from the X server with XGetImage in a
tight loop until they change. The figure is what a user sees: the server
holds the new pixels. Its own cost, one read of the region, is measured and
reported as the resolution.

Usage: key_to_screen.py PROGRAM [--presses N]
"""
import ctypes
import json
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from device_window_e2e import OWN_HOME_VAR, Session, make_home, run_on_own_bus  # noqa: E402
from device_user import LED_TEST_S, PLACES, QUIET_PARAMETERS, Device, row0_time  # noqa: E402
from device_user import write_settings  # noqa: E402

# The two hour digits of row 0 (columns 3-4, 17 px apart), clear of the
# cursor bar under them; window pixels.
HOUR_DIGITS = (51 + 3 * 17, 46, 2 * 17, 18)
ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
TIMEOUT_S = 2.0


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class Screen:
    """One connection to the X server: reads a region and clicks through XTEST."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        """The region's pixels; a round trip to the server."""
        image = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, ALL_PLANES, ZPIXMAP)
        img = image.contents
        pixels = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        self.x11.XFree(img.data)
        self.x11.XFree(image)
        return pixels

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def button(self, press):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if press else 0, 0)
        self.x11.XFlush(self.dpy)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(p / 100 * (len(ordered) - 1)))]


def start_device(session):
    """The program started quiet, once its LED test is over."""
    write_settings(session, QUIET_PARAMETERS)
    session.accessibles()  # starts the accessibility bus, which the program looks for
    started = time.monotonic()
    device = Device(session, session.start_program())
    time.sleep(max(0.0, started + LED_TEST_S - time.monotonic()))
    return device


def measure(session, presses):
    device = start_device(session)
    device.click("Uhr  stellen")
    device.wait_mode("Uhr  stellen")
    hour_before = device.wait_row(0, "the time", row0_time)[0]

    screen = Screen(session.display)
    wx, wy = device.pos
    region = (wx + HOUR_DIGITS[0], wy + HOUR_DIGITS[1], HOUR_DIGITS[2], HOUR_DIGITS[3])

    # The region must hold still by itself (cursor bar, LED blink, clock tick),
    # or a change could be taken for the key's.
    idle = screen.grab(*region)
    grabs, until = [], time.perf_counter() + 1.5
    while time.perf_counter() < until:
        t = time.perf_counter()
        if screen.grab(*region) != idle:
            raise RuntimeError("the hour digits change by themselves; move the region")
        grabs.append(time.perf_counter() - t)

    up = PLACES["up"]
    screen.move(wx + up[0], wy + up[1])
    latencies = []
    for _ in range(presses):
        before = screen.grab(*region)
        screen.button(True)
        time.sleep(0.03)
        sent = time.perf_counter()
        screen.button(False)
        while screen.grab(*region) == before:
            if time.perf_counter() - sent > TIMEOUT_S:
                raise RuntimeError("the hour did not change after a click on 'up'")
        latencies.append((time.perf_counter() - sent) * 1000)
        # Off any beat the program might keep (blink 300 ms, tick 1 s).
        time.sleep(random.uniform(0.15, 0.35))

    hour_after = device.wait_row(0, "the time", row0_time)[0]
    if hour_after != (hour_before + presses) % 24:
        raise RuntimeError(f"{presses} presses took the hour from {hour_before} to {hour_after}")
    ms = lambda v: round(v, 2)
    return {"presses": presses, "median_ms": ms(statistics.median(latencies)),
            "p10_ms": ms(percentile(latencies, 10)), "p90_ms": ms(percentile(latencies, 90)),
            "min_ms": ms(min(latencies)), "max_ms": ms(max(latencies)),
            "one_read_median_ms": ms(statistics.median(grabs) * 1000),
            "one_read_p90_ms": ms(percentile(grabs, 90) * 1000),
            "target_ms": 16}


def run_bench(measure, default_presses):
    """Runs measure(session, presses) in Xvfb on a bus of its own and prints its result."""
    if len(sys.argv) < 2:
        print(sys.modules["__main__"].__doc__, file=sys.stderr)
        return 2
    status = run_on_own_bus(sys.argv)
    if status is not None:
        return status
    given = len(sys.argv) > 3 and sys.argv[2] == "--presses"
    presses = int(sys.argv[3]) if given else default_presses
    session = Session(os.path.abspath(sys.argv[1]),
                      home=make_home(parent=os.environ[OWN_HOME_VAR]))
    try:
        session.start_xvfb()
        result = measure(session, presses)
    finally:
        session.close()
    print(json.dumps(result, indent=2))
    return 0


def main():
    return run_bench(measure, 30)


if __name__ == "__main__":
    sys.exit(main())
