"""The Debian package that package.build made, found, read and unpacked for
the package checks."""
import configparser
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from device_window_e2e import Failure, check  # noqa: E402

SKIP = 77


def the_package(folder):
    """The one .deb in folder; package.build empties the folder first."""
    debs = [name for name in os.listdir(folder) if name.endswith(".deb")]
    check(len(debs) == 1, f"want one package in {folder}, found {debs}")
    return os.path.join(folder, debs[0])


def unpack(deb, root):
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)


def control_fields(deb):
    """The control file's fields; a continued field keeps its lines."""
    text = subprocess.run(["dpkg-deb", "-f", deb], capture_output=True, text=True,
                          check=True).stdout
    fields, last = {}, None
    for line in text.splitlines():
        if line.startswith((" ", "\t")) and last:
            fields[last] += "\n" + line
        else:
            last, _, value = line.partition(":")
            fields[last] = value.strip()
    return fields


def desktop_entry(path):
    """The [Desktop Entry] group of a desktop file; keys keep their case."""
    parser = configparser.ConfigParser(delimiters=("=",), interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_string(f.read())
    return dict(parser["Desktop Entry"])


def run_checks(body, usage, argc):
    """Runs body(*arguments); a Failure fails the check with its message."""
    if len(sys.argv) != argc + 1:
        print(usage, file=sys.stderr)
        return 2
    try:
        body(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0
