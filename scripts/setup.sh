#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is
# missing: with apt-get when run as root, otherwise it prints the command.
# `setup.sh bench` adds what only the benchmarks use (the peers they time
# themselves against); the benchmarks run without them.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-stacktrace-dev
  clang libclang-rt-dev
  libglfw3-dev libgl-dev libx11-dev libxrandr-dev
  xvfb xdotool xclip libgl1-mesa-dri
  libx11-dev libxtst-dev
)
bench_packages=(ripgrep)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
optional=()
if [ "${1:-}" = bench ]; then
  for p in "${bench_packages[@]}"; do
    installed "$p" || optional+=("$p")
  done
fi
if [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "setup: the benchmarks leave out their peers ${optional[*]}; to add them run:"
  echo "  sudo apt-get install -y ${optional[*]}"
  exit 0
fi
missing+=("${optional[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: missing packages; run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
