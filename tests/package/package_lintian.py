#!/usr/bin/env python3
"""Lintian on the package: an error fails the check; the warnings and other
tags are shown in its output.

Usage: package_lintian.py PACKAGE_FOLDER
"""
import os
import shutil
import subprocess
import sys

from built_package import SKIP, check, run_checks, the_package


def check_lintian(folder):
    if shutil.which("lintian") is None:
        print("SKIP: lintian is not installed")
        sys.exit(SKIP)
    args = ["lintian", "--fail-on", "error,warning", "--display-info", "--tag-display-limit", "0"]
    if os.geteuid() == 0:
        args.append("--allow-root")  # CI runs as root
    result = subprocess.run(args + [the_package(folder)], capture_output=True, text=True)
    print((result.stdout + result.stderr).strip())
    check(result.returncode == 0, f"lintian ended with {result.returncode}")


if __name__ == "__main__":
    sys.exit(run_checks(check_lintian, __doc__, 1))
