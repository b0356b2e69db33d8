#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test on all cores (the sound
# library's tests also under ThreadSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# -O1 and line tables only: sanitizer reports keep their file and line while
# the build stays quick.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORELANE_SANITIZE=ON \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
cmake --build build-asan -j "$jobs"
# The sound library's threads under ThreadSanitizer, in a build of its own.
bash scripts/tsan-libvraxo.sh 2
cd build-asan
ctest -j "$jobs" --output-on-failure --timeout 300 "$@"
