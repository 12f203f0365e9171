#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Usage: scripts/install-deps.sh [--with-32bit]
# Runs apt-get only when a package is missing; waits for another install
# that holds the package lock; works as root or as a user with sudo.
set -euo pipefail

want32=0
for a in "$@"; do
  case "$a" in
    --with-32bit) want32=1 ;;
  esac
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

pkgs=(
  build-essential cmake ninja-build pkg-config lld
  qtbase5-dev qtbase5-dev-tools libqt5svg5
  zlib1g-dev libudev-dev
  fonts-liberation
  xvfb xauth
)
if [ "$want32" -eq 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  pkgs+=(g++-multilib qtbase5-dev:i386 zlib1g-dev:i386 libudev-dev:i386)
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
apt=(apt-get -o DPkg::Lock::Timeout=300)
$SUDO "${apt[@]}" update -q
$SUDO env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
