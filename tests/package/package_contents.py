#!/usr/bin/env python3
"""The Debian package as a user's machine receives it: its file name, its
control fields (dependencies computed from the binary), exactly the program
and the files that make it a desktop citizen with the owners and modes Debian
wants, icons of the sizes their folders name, and one version throughout.

Usage: package_contents.py PACKAGE_FOLDER APP_ID VERSION
"""
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from built_package import check, control_fields, run_checks, the_package, unpack

PROGRAM_MODE = "-rwxr-xr-x"
DATA_MODE = "-rw-r--r--"
DIR_MODE = "drwxr-xr-x"
OWNER = "root/root"
PNG_SIZES = (48, 128)
# Libraries the program links; dpkg-shlibdeps gives each a lower version bound.
LINKED_PACKAGES = ("libc6", "libstdc++6", "libqt6widgets6", "libqt6dbus6", "libsdl2-2.0-0")


def expected_files(app_id):
    share = "./usr/share"
    files = {
        "./usr/bin/tempolaris": PROGRAM_MODE,
        f"{share}/applications/{app_id}.desktop": DATA_MODE,
        f"{share}/metainfo/{app_id}.metainfo.xml": DATA_MODE,
        f"{share}/icons/hicolor/scalable/apps/{app_id}.svg": DATA_MODE,
        f"{share}/doc/tempolaris/copyright": DATA_MODE,
        f"{share}/doc/tempolaris/changelog.gz": DATA_MODE,
        f"{share}/man/man1/tempolaris.1.gz": DATA_MODE,
    }
    for size in PNG_SIZES:
        files[f"{share}/icons/hicolor/{size}x{size}/apps/{app_id}.png"] = DATA_MODE
    return files


def listed_entries(deb):
    """(path, mode, owner) of every entry dpkg-deb lists."""
    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                             check=True).stdout
    entries = []
    for line in listing.splitlines():
        mode, owner, _size, _date, _time, path = line.split(maxsplit=5)
        entries.append((path, mode, owner))
    return entries


def folders_holding(paths):
    folders = set()
    for path in paths:
        parent = os.path.dirname(path)
        while parent != ".":
            folders.add(parent + "/")
            parent = os.path.dirname(parent)
    return folders


def check_file_list(deb, app_id):
    entries = listed_entries(deb)
    files = {path: mode for path, mode, _ in entries if not mode.startswith("d")}
    folders = {path for path, mode, _ in entries if mode.startswith("d")}
    want = expected_files(app_id)
    check(set(files) == set(want),
          f"files beyond the list: {sorted(set(files) - set(want))}; "
          f"missing: {sorted(set(want) - set(files))}")
    wrong_modes = {p: m for p, m in files.items() if m != want[p]}
    check(not wrong_modes, f"modes: {wrong_modes}")
    holding = folders_holding(want)
    check(folders == holding, f"folders that hold none of the files: {sorted(folders - holding)}; "
                              f"missing: {sorted(holding - folders)}")
    wrong_folder_modes = sorted(p for p, m, _ in entries if m.startswith("d") and m != DIR_MODE)
    check(not wrong_folder_modes, f"folders not {DIR_MODE}: {wrong_folder_modes}")
    strangers = sorted(p for p, _, owner in entries if owner != OWNER)
    check(not strangers, f"not owned by {OWNER}: {strangers}")


def check_fields(deb, version):
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    name = os.path.basename(deb)
    check(name == f"tempolaris_{version}_{arch}.deb", f"the package is named {name}")
    fields = control_fields(deb)
    for key, value in (("Package", "tempolaris"), ("Version", version),
                       ("Architecture", arch)):
        check(fields.get(key) == value, f"{key}: {fields.get(key)!r}, want {value!r}")
    check(fields.get("Section") in ("utils", "x11"), f"Section: {fields.get('Section')!r}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields.get("Maintainer", "")),
          f"Maintainer: {fields.get('Maintainer')!r}")
    synopsis, _, extended = fields.get("Description", "").partition("\n")
    check(synopsis and extended.strip(), "the description lacks a synopsis or its long text")
    depends = fields.get("Depends", "")
    unbound = [p for p in LINKED_PACKAGES if not re.search(rf"(^|, ){re.escape(p)} \(>= ", depends)]
    check(not unbound, f"Depends without a version bound from the binary for {unbound}: {depends}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def newest_release(metainfo):
    releases = ET.parse(metainfo).getroot().find("releases")
    check(releases is not None and len(releases), "the metadata lists no release")
    return releases[0].get("version")


def check_unpacked(deb, app_id, version):
    with tempfile.TemporaryDirectory(prefix="tempolaris-package-") as root:
        unpack(deb, root)
        share = os.path.join(root, "usr", "share")
        for size in PNG_SIZES:
            png = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", f"{app_id}.png")
            check(png_size(png) == (size, size), f"the {size} px icon is {png_size(png)}")
        svg = os.path.join(share, "icons", "hicolor", "scalable", "apps", f"{app_id}.svg")
        check(ET.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg",
              "the scalable icon is no SVG")

        metainfo = os.path.join(share, "metainfo", f"{app_id}.metainfo.xml")
        check(newest_release(metainfo) == version,
              f"the metadata's newest release is {newest_release(metainfo)}, want {version}")
        with gzip.open(os.path.join(share, "doc", "tempolaris", "changelog.gz"), "rt") as f:
            top = f.readline()
        check(top.startswith(f"tempolaris ({version}) "),
              f"the changelog's newest entry is {top.strip()!r}, want version {version}")


def check_package(folder, app_id, version):
    deb = the_package(folder)
    check_fields(deb, version)
    check_file_list(deb, app_id)
    check_unpacked(deb, app_id, version)


if __name__ == "__main__":
    sys.exit(run_checks(check_package, __doc__, 3))
