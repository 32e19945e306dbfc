#!/usr/bin/env bash
# Installs every Debian package Fernwick needs to build, test and run, and the packages named as arguments.
# Idempotent and quiet when all is there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcrypto++-dev
  libboost-regex-dev libboost-date-time-dev
  libtinyxml-dev zlib1g-dev libzip-dev
  libpng-dev libjpeg-dev libtiff-dev libmng-dev libopenjp2-7-dev libraw-dev
  qt6-base-dev qt6-image-formats-plugins
  breeze-icon-theme libqt6svg6 fonts-dejavu-core
  python3-cryptography locales poppler-utils zip unzip
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
