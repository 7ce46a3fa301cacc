#!/usr/bin/env python3
"""Time from a click on a button of the menu panel to its window on screen, in Xvfb.

For each window the menu panel opens without a modal loop, many times: "M"
opens the menu panel (and hides the window opened before), then a click on
the window's button; from the button's release a region of the screen that
the window covers is read back with XGetImage until it changes. The region
lies on the bare plate, away from the LCD, the LEDs and the menu panel, so
nothing else changes it.

Usage: menu_to_window.py PROGRAM [--presses N]
"""
import random
import statistics
import sys
import time

from key_to_screen import Screen, percentile, run_bench, start_device  # noqa: E402

# Centres of the menu panel's buttons (the panel at (496,16)), window pixels.
MENU_BUTTONS = {"Hilfe": (575, 38), "Startparamenter": (575, 67),
                "Alarmparameter": (575, 96), "Alarm-Texte": (575, 126)}
M_BUTTON = (678, 70)
# Bare plate under the keys' labels; every window covers it.
REGION = (150, 122, 40, 8)
TIMEOUT_S = 3.0
SETTLE_S = 0.25


def click_at(screen, wx, wy, place, press_hold=0.03):
    screen.move(wx + place[0], wy + place[1])
    screen.button(True)
    time.sleep(press_hold)
    screen.button(False)
    return time.perf_counter()


def wait_change(screen, region, before, what):
    start = time.perf_counter()
    while screen.grab(*region) == before:
        if time.perf_counter() - start > TIMEOUT_S:
            raise RuntimeError(f"nothing changed on screen: {what}")
    return time.perf_counter()


def measure(session, presses):
    device = start_device(session)
    screen = Screen(session.display)
    wx, wy = device.pos
    region = (wx + REGION[0], wy + REGION[1], REGION[2], REGION[3])
    plate = screen.grab(*region)
    until = time.perf_counter() + 1.5
    while time.perf_counter() < until:
        if screen.grab(*region) != plate:
            raise RuntimeError("the plate region changes by itself; move the region")

    results = {}
    for name, place in MENU_BUTTONS.items():
        latencies = []
        for _ in range(presses):
            click_at(screen, wx, wy, M_BUTTON)
            time.sleep(SETTLE_S)  # the menu panel opens, an open window hides
            if screen.grab(*region) != plate:
                raise RuntimeError(f"the plate is still covered before opening {name!r}")
            sent = click_at(screen, wx, wy, place)
            shown = wait_change(screen, region, plate, f"the window of {name!r}")
            latencies.append((shown - sent) * 1000)
            time.sleep(random.uniform(0.15, 0.35))
        ms = lambda v: round(v, 2)
        results[name] = {"presses": presses, "median_ms": ms(statistics.median(latencies)),
                         "p90_ms": ms(percentile(latencies, 90)),
                         "max_ms": ms(max(latencies))}
    click_at(screen, wx, wy, M_BUTTON)
    return results


def main():
    return run_bench(measure, 15)


if __name__ == "__main__":
    sys.exit(main())
