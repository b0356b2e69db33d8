#!/usr/bin/env bash
# Installs what is missing, builds the five deliverables (Release) and runs
# the main job. Tests and benchmarks are left to scripts/run-tests.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs" --target terrov kinetrope libvraxo texlume_relocatable chromafan_relocatable
echo
echo "Built:"
for f in build/terrov/terrov build/kinetrope/app/kinetrope build/libvraxo/libvraxo.so \
         build/gfxutil/texlume.o build/gfxutil/chromafan.o; do
  if [ ! -e "$f" ]; then
    echo "run-main: $f is missing after the build" >&2
    exit 1
  fi
  echo "  $f"
done
echo
# The map viewer on the bundled world map: in the user's display, or
# headless as a screenshot (see scripts/terrov-world.sh).
bash scripts/terrov-world.sh build/terrov-world.png
