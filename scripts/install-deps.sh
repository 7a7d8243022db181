#!/usr/bin/env bash
# Installs the Debian packages Varnel builds, tests and runs with. Idempotent: does
# nothing when all are present. As root it installs what is missing; otherwise it prints
# the one command to run and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6-dev qt6-image-formats-plugins libgif-dev
  nlohmann-json3-dev libcli11-dev
  libfftw3-dev libkissfft-dev
  clang libclang-rt-14-dev
  python3-dev pybind11-dev python3-numpy python3-pytest libsegyio-dev python3-segyio
  python3-dask python3-distributed python3-matplotlib
  xvfb xauth x11-apps imagemagick fonts-urw-base35 fonts-dejavu-core
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "install-deps: missing Debian packages. Run:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
