#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. The editor works
# on the sshd2_config in its own directory (build/window/ here); with none
# there it shows the built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
exec build/window/corvale-config "$@"
