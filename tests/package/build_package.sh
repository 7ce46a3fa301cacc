#!/bin/sh
# Builds the Debian package of a build folder into a folder of its own, emptied
# first, so that a package of an earlier version never stands beside it.
# Usage: build_package.sh CPACK CPACK_CONFIG OUTPUT_FOLDER
set -eu
rm -rf "$3"
exec "$1" -G DEB --config "$2" -B "$3"
