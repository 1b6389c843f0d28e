#!/usr/bin/env bash
# Installs every Debian package the widget, its tests, its demo and its
# packaging checks need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libcurl4-openssl-dev libssl-dev libgnutls28-dev zlib1g-dev
  libx11-dev libx11-xcb-dev libxext-dev libgl-dev libxcb-damage0-dev libxcb-xfixes0-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox xdotool trayer x11-utils x11-apps imagemagick xdg-utils
  fluxbox icewm xfwm4 xfce4-panel
  fonts-crosextra-carlito fonts-wine fonts-dejavu-core
  dbus-daemon at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0 python3-gi
  dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "All packages present."
fi
