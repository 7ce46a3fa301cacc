#!/usr/bin/env python3
"""Takes docs/screenshot.png, the README's picture of the device: the window
of the program named on the command line, started in Xvfb with fresh
settings, once its LED test is over.

Usage: screenshot.py PATH_TO_PROGRAM
"""
import os
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from device_window_e2e import (CHANNEL_LED_OFF, CHANNEL_LEDS, MODE_LED_1,  # noqa: E402
                               MODE_LED_ON_BLUE, poll, run_in_xvfb)
from device_user import LED_TEST_S  # noqa: E402

SCREENSHOT = os.path.join(TOP, "docs", "screenshot.png")


def take_screenshot(session):
    started = time.monotonic()
    session.start_program()
    window = poll("the device window", session.device_window, timeout=20)
    pos = session.window_position(window)
    # The LED test lights each LED in turn, the start mode's among them.
    time.sleep(max(0.0, started + LED_TEST_S - time.monotonic()))

    def led_test_over():
        shot = session.screenshot()
        at = lambda p: shot(pos[0] + p[0], pos[1] + p[1])  # noqa: E731
        return (at(MODE_LED_1) == MODE_LED_ON_BLUE and
                all(at(p) == CHANNEL_LED_OFF for p in CHANNEL_LEDS))
    poll("the end of the LED test", led_test_over, timeout=15, interval=0.25)
    os.makedirs(os.path.dirname(SCREENSHOT), exist_ok=True)
    # Without its metadata the file changes only when the picture does.
    session.run(["import", "-window", window, "-strip", f"png:{SCREENSHOT}"])
    print(f"wrote {SCREENSHOT}")


if __name__ == "__main__":
    sys.exit(run_in_xvfb(take_screenshot, __doc__))
