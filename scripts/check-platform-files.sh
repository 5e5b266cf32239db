#!/usr/bin/env bash
# Checks the files a Linux desktop sees of the program: the desktop entry, the
# AppStream metainfo and the man page pass their validators without a warning,
# and an install of an existing build puts every one of them, the program and
# its icons where they belong. Usage: scripts/check-platform-files.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
desktop=resources/corvale-config.desktop
metainfo=resources/io.github.corvale.corvale_config.metainfo.xml
manpage=resources/corvale-config.1

# The validators are needed here only, not by the program or its tests.
scripts/install-deps.sh desktop-file-utils appstream groff-base cmake

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# desktop-file-validate fails only on errors; a warning or hint is printed
# and counts here too.
echo "== Desktop entry: desktop-file-validate $desktop =="
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  printf '%s\n' "$out"
  fail "desktop-file-validate $desktop"
else
  echo "ok"
fi

# Warnings and errors fail the validation; pedantic infos are not asked for.
echo "== AppStream metainfo: appstreamcli validate --no-net $metainfo =="
if ! appstreamcli validate --no-net --explain "$metainfo"; then
  fail "appstreamcli validate $metainfo"
fi

echo "== Man page: groff -man -ww -z $manpage =="
if ! out=$(groff -man -ww -z "$manpage" 2>&1) || [ -n "$out" ]; then
  printf '%s\n' "$out"
  fail "groff warnings in $manpage"
else
  echo "ok"
fi

echo "== Install: cmake --install $build_dir into a temporary prefix =="
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  fail "$build_dir is not a configured build directory"
elif ! cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  fail "cmake --install $build_dir (is the program built?)"
else
  expected=(
    share/applications/corvale-config.desktop
    share/metainfo/io.github.corvale.corvale_config.metainfo.xml
    share/man/man1/corvale-config.1
    share/icons/hicolor/scalable/apps/corvale-config.svg
  )
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/corvale-config.png")
  done
  if [ -f "$prefix/bin/corvale-config" ] && [ -x "$prefix/bin/corvale-config" ]; then
    echo "installed bin/corvale-config"
  else
    fail "bin/corvale-config is not installed as an executable"
  fi
  for file in "${expected[@]}"; do
    if [ -s "$prefix/$file" ]; then
      echo "installed $file"
    else
      fail "$file is not installed"
    fi
  done
  # The installed tree as a software centre reads it: the metainfo's
  # launchable must name a desktop entry that is installed beside it.
  echo "== Installed tree: appstreamcli validate-tree --no-net =="
  if ! appstreamcli validate-tree --no-net --explain "$prefix"; then
    fail "appstreamcli validate-tree of the installed files"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "platform files: $failures problem(s)"
  exit 1
fi
echo "platform files: all checks passed"
