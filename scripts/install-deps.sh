#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the running system
# need. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins qt6-image-formats-plugins
  libsqlite3-dev sqlite3 libzip-dev libcurl4-openssl-dev libssl-dev
  libmdb3 mdbtools-dev
  libgtest-dev libgmock-dev
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
  qt6-translations-l10n
  poppler-utils zip unzip p7zip-full xvfb xauth x11vnc
  python3 python3-aiosmtpd openssl x11-utils x11-xserver-utils iproute2 openbox xdg-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
