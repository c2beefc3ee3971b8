#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, the "fuzz" preset) and runs each of them
# over its seed corpus in fuzz/corpus/<target>/ for a bounded time.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target, 60 by default; TARGETs among cellvalue, properties,
# keyentry and commands, all of them by default. New inputs that widen the coverage are kept in
# build/fuzz/corpus/<target>/ for the next run, logs go to build/fuzz/logs/, and an
# input that breaks a target is written to build/fuzz/artifacts/<target>/: run the
# target on that file alone to see the failure again.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: tools/fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi
shift $(($# > 0 ? 1 : 0))
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(cellvalue properties keyentry commands)
fi

tools/setup.sh clang libclang-rt-14-dev
# Qt wants a private runtime folder, which a desktop session provides and CI does not.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

failed=()
for target in "${targets[@]}"; do
    binary=build/fuzz/fuzz/fuzz_$target
    seeds=fuzz/corpus/$target
    if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
        echo "no fuzz target named $target" >&2
        exit 2
    fi
    corpus=build/fuzz/corpus/$target
    artifacts=build/fuzz/artifacts/$target
    log=build/fuzz/logs/$target.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    echo "fuzz_$target: ${seconds} s over $seeds"
    if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$target: passed, ${runs:-?} inputs"
    else
        echo "fuzz_$target: FAILED (log: $log)" >&2
        grep -E -A40 "PROPERTY FAILED|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error" "$log" \
            | head -80 >&2 || tail -40 "$log" >&2
        ls -1 "$artifacts" | sed "s|^|    $artifacts/|" >&2
        failed+=("$target")
    fi
done

if ((${#failed[@]} > 0)); then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
