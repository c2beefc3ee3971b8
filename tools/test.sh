#!/usr/bin/env bash
# Installs what is missing, builds Quillmere and runs the whole test suite headless;
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz target for a few seconds over its seed corpus. Any failure, and any
# sanitizer report, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset default
cmake --build --preset default
ctest --preset default

# The sanitizer options come with the presets (CMakePresets.json).
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

tools/fuzz.sh "${QUILLMERE_FUZZ_SECONDS:-5}"
