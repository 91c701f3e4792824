#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) and runs them for a bounded time in all: the seconds
# given (60 by default) are shared out evenly among the targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
shopt -s nullglob
targets=()
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || exit 0
share=$(( seconds / ${#targets[@]} ))
[ "$share" -gt 0 ] || share=1
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    # Seed inputs kept in the repository are read beside the growing corpus.
    seeds=()
    [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds+=("fuzz/seeds/${name#fuzz_}")
    echo "== $name for ${share}s"
    "$target" -max_total_time="$share" -max_len=4096 "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
done
