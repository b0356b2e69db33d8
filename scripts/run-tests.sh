#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test on all cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORELANE_SANITIZE=ON
cmake --build build-asan -j "$jobs"
cd build-asan
ctest -j "$jobs" --output-on-failure --timeout 300 "$@"
