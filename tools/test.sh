#!/usr/bin/env bash
# Installs what is missing, checks the formatting (clang-format) and that the
# translations hold every text of src/ (tools/checktranslations.py), builds Quillmere and
# runs the whole test suite headless, checks src/ with clang-tidy; then the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer, the benchmarks built (not
# run), and each fuzz target for a few seconds over its seed corpus. Any failure, any
# finding of clang-format or clang-tidy and any sanitizer report fails the run.
#
# It prints one line per step and per test program, every skipped test with its
# reason, and what failed in full; the whole output of each step is kept in
# build/<preset>/logs/. CTEST_PARALLEL_LEVEL sets how many tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export QT_QPA_PLATFORM=offscreen

# Qt wants a private runtime folder, which a desktop session provides and CI does not.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

jobs=()
if [ -n "${CTEST_PARALLEL_LEVEL:-}" ]; then
    jobs=(-j "$CTEST_PARALLEL_LEVEL")
fi

# step LOG TITLE COMMAND...: runs a command into its log; prints the title, and the
# log when the command fails.
step()
{
    local log=$1 title=$2
    shift 2
    local started=$SECONDS
    if "$@" >"$log" 2>&1; then
        printf '%-60s %5d s\n' "$title" $((SECONDS - started))
    else
        printf '%-60s FAILED\n' "$title"
        cat "$log"
        exit 1
    fi
}

build_and_test()
{
    local preset=$1 title=$2
    local logs=build/$preset/logs
    mkdir -p "$logs"
    step "$logs/configure.log" "$title: configure (build/$preset)" cmake --preset "$preset"
    step "$logs/build.log" "$title: build" cmake --build --preset "$preset"
    # The compiler's warnings are shown even when the build succeeds.
    grep -A2 -E '(warning|Warning):' "$logs/build.log" | grep -vE '^\[[0-9]+/[0-9]+\] |^--$' || true

    echo "$title: tests"
    local status=0 started=$SECONDS
    rm -f "$logs/tests.xml"
    ctest --preset "$preset" "${jobs[@]}" --output-junit "$PWD/$logs/tests.xml" >"$logs/ctest.log" 2>&1 || status=$?
    ctest --preset "$preset" --show-only=json-v1 >"$logs/tests.json"
    rm -f "$logs/skipped.txt" "$logs/counts.txt"
    if [ -f "$logs/tests.xml" ]; then
        LC_ALL=C awk -v rerun="$logs/skipped.txt" -v counts="$logs/counts.txt" -f tools/testsummary.awk \
            "$logs/tests.json" "$logs/tests.xml"
    fi
    if ((status != 0)); then
        echo "$title: tests FAILED (the whole output: $logs/ctest.log)"
        # What ctest says beyond the tests' own output, such as a test that never ran.
        sed -n '/tests passed/,$p' "$logs/ctest.log"
        exit "$status"
    fi
    printf '%-60s %5d s\n' "$title: tests passed" $((SECONDS - started))
}

# Tests that skip themselves when run by root (who reads and writes any file) run
# again as an unprivileged user, so that CI, which runs as root, runs them too.
rerun_unprivileged()
{
    local preset=$1 logs=build/$1/logs
    [ "$(id -u)" -eq 0 ] && [ -s "$logs/skipped.txt" ] || return 0
    echo "Skipped tests again as the unprivileged user nobody"
    local home failed=0 program filter
    home=$(mktemp -d)
    chown 65534:65534 "$home"
    while IFS=$'\t' read -r program filter; do
        if setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" XDG_RUNTIME_DIR="$home" \
            "$program" --gtest_filter="$filter" >"$logs/unprivileged.log" 2>&1 &&
            ! grep -q '^\[  SKIPPED \]' "$logs/unprivileged.log"; then
            echo "  passed as nobody: $filter"
        elif grep -q '^\[  SKIPPED \]' "$logs/unprivileged.log"; then
            echo "  still skipped as nobody: $filter"
        else
            echo "  FAILED as nobody: $filter"
            cat "$logs/unprivileged.log"
            failed=1
        fi
    done <"$logs/skipped.txt"
    rm -rf "$home"
    return "$failed"
}

# The tracked C++ files as the root .clang-format lays them out.
format_check()
{
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
}

# clang-tidy with the root .clang-tidy over every file of src/ (and the headers they
# include) as build/default compiles it, as many files at once as there are processors.
tidy_check()
{
    run-clang-tidy -quiet -p build/default -j "$(nproc)" "^$PWD/src/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g'
}

mkdir -p build/default/logs
step build/default/logs/format.log "clang-format check of the C++ files" format_check
# lupdate over src/ into a copy of each .ts: fails, naming them, on texts that are new,
# untranslated or gone from src/ (the committed files keep only what src/ holds).
step build/default/logs/translations.log "Translations complete (lupdate into a copy)" \
    python3 tools/checktranslations.py "$(qtpaths6 --query QT_HOST_BINS)/lupdate"
build_and_test default "Default build"
rerun_unprivileged default
step build/default/logs/tidy.log "clang-tidy check of src/" tidy_check
# The sanitizer options come with the presets (CMakePresets.json).
build_and_test asan "ASan+UBSan build"

# The benchmarks are built once, in their own preset, so that they keep building;
# tools/bench.sh runs them.
mkdir -p build/bench/logs
step build/bench/logs/configure.log "Benchmarks: configure (build/bench)" cmake --preset bench
step build/bench/logs/build.log "Benchmarks: build" cmake --build --preset bench

mkdir -p build/fuzz/logs
step build/fuzz/logs/fuzz.log "Fuzz targets, ${QUILLMERE_FUZZ_SECONDS:-5} s each" \
    tools/fuzz.sh "${QUILLMERE_FUZZ_SECONDS:-5}"
grep -E '^fuzz_[a-z]+: passed' build/fuzz/logs/fuzz.log | sed 's/^/  /'

# One closing line over both builds, in the form test runners end with.
read -r passed failed skipped < <(cat build/default/logs/counts.txt build/asan/logs/counts.txt |
    awk '{ p += $1; f += $2; s += $3 } END { print p, f, s }')
echo "Tests: $passed passed, $failed failed, $skipped skipped"
