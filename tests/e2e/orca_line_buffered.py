"""Runs Orca with its debug file written line by line. Orca opens the file
with Python's default buffering, so what it speaks reaches the file only
once 8 KiB have gathered: a test waiting for words Orca spoke just before
falling quiet would wait in vain.

Usage: python3 orca_line_buffered.py PATH_TO_ORCA ORCA_ARGUMENTS...
"""
import builtins
import runpy
import sys

_open = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if file == DEBUG_FILE and "w" in mode and not args:
        kwargs.setdefault("buffering", 1)
    return _open(file, mode, *args, **kwargs)


orca = sys.argv[1]
sys.argv = [orca] + sys.argv[2:]
DEBUG_FILE = sys.argv[sys.argv.index("--debug-file") + 1]
builtins.open = line_buffered
runpy.run_path(orca, run_name="__main__")
