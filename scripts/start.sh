#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. The editor works
# on the sshd2_config in its own directory (build/window/ here); with none
# there it shows the built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
program=$(find build -type f -name corvale-config -perm -u+x | head -n 1)
if [ -z "$program" ]; then
  echo "The editor program is not part of this build yet; the document library and its tests were built."
  exit 0
fi
exec "$program" "$@"
