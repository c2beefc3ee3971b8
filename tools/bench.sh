#!/usr/bin/env bash
# Installs what is missing, builds Quillmere's benchmarks in Release and runs them
# headless. Arguments go to Google Benchmark, e.g. --benchmark_filter=Expand.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# Qt wants a private runtime folder, which a desktop session provides and CI does not.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --preset bench
cmake --build --preset bench
build/bench/bench/quillmere_bench "$@"
