#!/usr/bin/env bash
# Cross-builds the Windows tests with MinGW-w64 and runs them under Wine, in
# a Wine prefix of their own inside the build directory; no display needed.
# Usage: scripts/windows-tests.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=$(realpath -m "${1:-build-windows}")
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$build"

export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# Headless: no display for Wine to look for, no Mono or Gecko to offer, no
# menu entries written into the user's desktop.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix =="
  wineboot --init
  wineserver --wait
fi
# One Wine server for the whole run: every test is a process of its own.
# Its services start now, with no output to hold open: GoogleTest's
# discovery and ctest wait for the end of a test's output.
# (A server left by an earlier run of this prefix goes first.)
wineserver --kill 2>/dev/null || true
wineserver --wait 2>/dev/null || true
wineserver --persistent
trap 'wineserver --kill || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

# GoogleTest from Debian's sources, built once with the same toolchain.
gtest_prefix="$build/googletest"
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest =="
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  cmake --build "$build/googletest-build" --target install
fi

# Each suite: a source directory and the build directory it gets.
suites=(
  "tests/windows:$build/file-ops"
)
for suite in "${suites[@]}"; do
  source_dir=${suite%%:*}
  suite_build=${suite#*:}
  echo "== $source_dir =="
  cmake -S "$source_dir" -B "$suite_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
  cmake --build "$suite_build"
  ctest --test-dir "$suite_build" --output-on-failure -j "$(nproc)"
done
