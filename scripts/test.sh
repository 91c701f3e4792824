#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. With --asan: the sanitizer build and its unit and window tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=default
[ "${1:-}" = "--asan" ] && preset=asan
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
