#!/usr/bin/env bash
# Installs what is missing, builds Quillmere and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset default
cmake --build --preset default
ctest --preset default
