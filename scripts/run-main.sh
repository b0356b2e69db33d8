#!/usr/bin/env bash
# Installs what is missing, builds every deliverable (Release) and runs the
# main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
echo
echo "Built:"
for f in build/terrov/terrov build/kinetrope/kinetrope build/libvraxo/libvraxo.so \
         build/gfxutil/texlume.o build/gfxutil/chromafan.o; do
  if [ -e "$f" ]; then echo "  $f"; else echo "  $f (not yet part of the build)"; fi
done
echo
# The map viewer on the bundled world map: in the user's display, or
# headless as a screenshot (see scripts/terrov-world.sh).
bash scripts/terrov-world.sh build/terrov-world.png
