#!/usr/bin/env bash
# Cross-builds the document library and its tests for Windows with
# MinGW-w64 and runs them under Wine, in a Wine prefix of their own inside the
# build directory; no display needed.
# Usage: scripts/windows-tests.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest \
  util-linux

# Everything from here on without address space randomisation: now and then
# it puts something where Wine must map its shared user data, and a program
# then dies before its first line ("failed to map the shared user data").
if ((!(0x$(cat /proc/self/personality) & 0x0040000))); then  # ADDR_NO_RANDOMIZE
  exec setarch "$(uname -m)" -R "$0" "$@"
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

# The document library and all its tests (tests/document, and tests/windows
# for the Windows file operations alone), without the window layer.
echo "== Document library and tests for Windows =="
# Release, without debug information: MinGW's debug information doubles the
# compile time and the size of every program Wine loads for each test.
cmake -S . -B "$build/project" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" -DCORVALE_GUI=OFF
cmake --build "$build/project"
log="$build/ctest.log"
status=0
ctest --test-dir "$build/project" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" ||
  status=$?  # ctest's, through pipefail

# One closing line, for CI (ctest prints "N tests failed out of M").
total=$(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/p' "$log" | tail -1)
failed=$(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/p' "$log" | tail -1)
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .*\(Skipped\)$' "$log" || true)
echo "windows: $((${total:-0} - ${failed:-0} - skipped)) passed, ${failed:-0} failed, $skipped skipped"
exit "$status"
