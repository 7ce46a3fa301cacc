#!/usr/bin/env python3
"""The packaged desktop entry and AppStream metadata as the desktop's tools
read them: desktop-file-validate and appstreamcli find no fault, and the
entry and the metadata name the packaged program and icons.

Usage: package_desktop_files.py PACKAGE_FOLDER
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from built_package import SKIP, check, desktop_entry, run_checks, the_package, unpack

TOOLS = ("desktop-file-validate", "appstreamcli")


def run_tool(args):
    """Runs a validator; its report is shown in the test's output either way."""
    result = subprocess.run(args, capture_output=True, text=True)
    report = (result.stdout + result.stderr).strip()
    print(f"$ {' '.join(args)}\n{report}")
    return result.returncode, report


def check_desktop_entry(root, path):
    code, report = run_tool(["desktop-file-validate", path])
    faults = [line for line in report.splitlines() if "error:" in line or "warning:" in line]
    check(code == 0 and not faults, f"desktop-file-validate: {faults or code}")

    entry = desktop_entry(path)
    program = entry["Exec"].split()[0]
    check(os.path.isfile(os.path.join(root, "usr", "bin", program)),
          f"Exec names {program}, which the package does not put on the PATH")
    icons = glob.glob(os.path.join(root, "usr/share/icons/hicolor/*/apps", entry["Icon"] + ".*"))
    check(len(icons) == 3, f"Icon={entry['Icon']} finds {icons}")


def check_metainfo(root, path, desktop_id):
    code, _ = run_tool(["appstreamcli", "validate", "--no-net", path])
    check(code == 0, "appstreamcli validate found faults")
    code, _ = run_tool(["appstreamcli", "validate-tree", "--no-net", root])
    check(code == 0, "appstreamcli validate-tree found faults")

    component = ET.parse(path).getroot()
    launchable = component.findtext("launchable")
    check(launchable == desktop_id, f"the metadata launches {launchable}, not {desktop_id}")
    check(component.findtext("id") + ".desktop" == desktop_id,
          f"the metadata's id {component.findtext('id')} differs from the desktop entry's")
    image = component.findtext("screenshots/screenshot/image") or ""
    check(image.startswith("https://") and image.endswith(".png"),
          f"the screenshot reference {image!r} is no https URL of a PNG")


def check_desktop_files(folder):
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="tempolaris-package-") as root:
        unpack(the_package(folder), root)
        entries = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
        metainfos = glob.glob(os.path.join(root, "usr/share/metainfo/*.metainfo.xml"))
        check(len(entries) == 1 and len(metainfos) == 1,
              f"want one desktop entry and one metadata file: {entries} {metainfos}")
        check_desktop_entry(root, entries[0])
        check_metainfo(root, metainfos[0], os.path.basename(entries[0]))


if __name__ == "__main__":
    sys.exit(run_checks(check_desktop_files, __doc__, 1))
