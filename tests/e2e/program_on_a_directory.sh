#!/usr/bin/env bash
# Starts the real program under Xvfb as a person would, on a directory given
# on its command line, presses OK with the keyboard (the focus starts on OK)
# and checks the files it leaves: sshd2_config there, sshd2_config_backup
# when there was a file before, and nothing new beside the program.
# Usage: program_on_a_directory.sh PROGRAM
# Exits 77 (skipped) only when Xvfb cannot start.
set -euo pipefail

program=$1
caption="Corvale Server Configuration"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/install-deps.sh installs it)"
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed, so no display can be started"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "SKIP: Xvfb could not start: $(tail -n 1 "$work/xvfb.log" 2>/dev/null)"
  exit 77
fi
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR
# In a sanitizer build, leaks inside system libraries are not the program's.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

mkdir "$work/bin"
cp "$program" "$work/bin/corvale-config"

# Runs the copy from `cwd` with `argument`, waits for its window, checks its
# title, presses Return and waits for the program to end with status 0.
run_and_press_ok() {
  local cwd=$1 argument=$2 title=$3
  (cd "$cwd" && exec "$work/bin/corvale-config" "$argument") 2>"$work/stderr" &
  local pid=$!
  local window
  if ! window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption" | head -n 1) ||
    [ -z "$window" ]; then
    kill "$pid" 2>/dev/null || true
    fail "no window appeared for $argument: $(cat "$work/stderr")"
  fi
  local shown
  shown=$(xdotool getwindowname "$window")
  [ "$shown" = "$title" ] || fail "title is '$shown', expected '$title'"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers Return
  local status=0
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    fail "the program was still open after Return (a message box?) for $argument"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status for $argument: $(cat "$work/stderr")"
}

listing() {
  (cd "$1" && find . -mindepth 1 | sort | tr '\n' ' ')
}

# A directory with no sshd2_config, named relative to the current one: OK
# creates the file; there was nothing to back up, and no box says so.
mkdir "$work/fresh"
run_and_press_ok "$work" fresh "$caption — $work/fresh/sshd2_config (new file)"
[ "$(listing "$work/fresh")" = "./sshd2_config " ] ||
  fail "fresh directory holds: $(listing "$work/fresh")"
grep -q $'^        Port                            22\r$' "$work/fresh/sshd2_config" ||
  fail "the new sshd2_config has no default Port line"

# A directory with an sshd2_config, named by the file itself: OK rewrites it
# and keeps the old one as the backup.
mkdir "$work/server"
printf 'Port 2222\r\nAllowUsers alice\r\n' >"$work/server/sshd2_config"
cp "$work/server/sshd2_config" "$work/old"
run_and_press_ok "$work/bin" "$work/server/sshd2_config" "$caption — $work/server/sshd2_config"
[ "$(listing "$work/server")" = "./sshd2_config ./sshd2_config_backup " ] ||
  fail "server directory holds: $(listing "$work/server")"
cmp -s "$work/server/sshd2_config_backup" "$work/old" || fail "the backup is not the old file"
grep -q $'^        Port                            2222\r$' "$work/server/sshd2_config" ||
  fail "the saved sshd2_config lost Port 2222"
grep -q $'^        AllowUsers                      alice\r$' "$work/server/sshd2_config" ||
  fail "the saved sshd2_config lost AllowUsers"

# Nothing was ever written beside the program.
[ "$(listing "$work/bin")" = "./corvale-config " ] || fail "beside the program: $(listing "$work/bin")"
echo "e2e: the program edited the given directories and wrote nothing beside itself"
