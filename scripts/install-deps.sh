#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# only when some are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libsdl2-dev libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core
  librsvg2-bin dpkg-dev
)
if [ "${1:-}" = "--with-fuzz-tools" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [ "${1:-}" = "--with-test-tools" ] || [ "${1:-}" = "--with-bench-tools" ]; then
  packages+=(xvfb xauth xdotool x11-utils imagemagick dbus at-spi2-core python3 python3-pyatspi sox
             faketime desktop-file-utils appstream lintian
             xfce4-notifyd notification-daemon dunst
             orca speech-dispatcher openbox pulseaudio pulseaudio-utils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
