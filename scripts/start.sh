#!/usr/bin/env bash
# Installs what is missing, builds and starts kastor in the current directory (where fpinit.ini lives).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" --target kastor fake-registrar
exec "$root/build/default/kastor" "$@"
