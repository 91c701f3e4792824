#!/usr/bin/env bash
# Installs what is missing, builds and starts kastor in the current directory (where fpinit.ini lives).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target kastor fake-registrar)
exec "$root/build/default/src/kastor" "$@"
