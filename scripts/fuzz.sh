#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan, the libraries under test instrumented for coverage) and
# runs them for a bounded time in all: the seconds given (60 by default) are shared out evenly among the targets.
# Each run starts from the seed inputs in fuzz/seeds/<name>/ and the corpus grown by earlier runs. A crash leaves
# its reproducer in build/fuzz/artifacts/; once the fault is fixed, the reproducer goes into the target's seed
# folder, so that every later run replays it.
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
mkdir -p build/fuzz/artifacts build/fuzz/logs
failed=()
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    log="build/fuzz/logs/$name.log"
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds+=("fuzz/seeds/${name#fuzz_}")
    echo "== $name for ${share}s"
    # An input that runs for seconds is a hang: it fails the run instead of using up the time of the others.
    if "$target" -max_total_time="$share" -max_len=4096 -timeout=10 -artifact_prefix=build/fuzz/artifacts/"$name"- \
        "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        grep -E '^#[0-9]+' "$log" | tail -n 1
    else
        tail -n 60 "$log"
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzz targets that failed: ${failed[*]} (reproducers in build/fuzz/artifacts/)"
    exit 1
fi
