#!/usr/bin/env bash
# Builds the sound library and its tests (and the network record layer's)
# with ThreadSanitizer in build-tsan and runs them repeatedly; fails on a
# failing test or on any ThreadSanitizer report.
# Usage: scripts/tsan-libvraxo.sh [repeats]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-3}
jobs=$(nproc)
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  "${launcher[@]}"
cmake --build build-tsan -j "$jobs" --target libvraxo_test trel_test

# Reports go to files of their own: tests capture standard error.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export TSAN_OPTIONS="log_path=$reports/report halt_on_error=0 second_deadlock_stack=1"
status=0
for test in build-tsan/tests/libvraxo/libvraxo_test build-tsan/tests/platform/trel/trel_test; do
  if ! "$test" --gtest_repeat="$repeats" --gtest_brief=1; then
    echo "tsan-libvraxo: $test failed" >&2
    status=1
  fi
done
if compgen -G "$reports/report*" > /dev/null; then
  cat "$reports"/report* >&2
  echo "tsan-libvraxo: ThreadSanitizer reported races" >&2
  status=1
fi
exit $status
