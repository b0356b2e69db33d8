#!/usr/bin/env bash
# Shows the bundled world map with the built viewer: in the user's display
# when there is one; otherwise under a private Xvfb, where it waits for the
# map's first frame, writes a screenshot to the file given (default
# build/terrov-world.png), prints its path, stops the viewer and the server,
# and fails when no frame comes within a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
viewer=$root/build/terrov/terrov
shot=${1:-$root/build/terrov-world.png}
case $shot in /*) ;; *) shot=$root/$shot ;; esac

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cd examples/world
  exec "$viewer" world.terrov
fi

work=$(mktemp -d)
xvfb_pid=
viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX 3>"$work/number" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/number" ] && break
  sleep 0.1
done
if [ ! -s "$work/number" ]; then
  echo "terrov-world: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$work/number")"

(cd examples/world && exec "$viewer" world.terrov) >"$work/terrov.log" 2>&1 &
viewer_pid=$!

# The first frame: the middle of the map (Europe, Africa and the Atlantic)
# shows both the black sea and land. Before it, that part of the window
# is all one colour.
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
  if ! kill -0 "$viewer_pid" 2>/dev/null; then
    echo "terrov-world: the viewer ended before showing the map:" >&2
    cat "$work/terrov.log" >&2
    exit 1
  fi
  window=$(xdotool search --onlyvisible --name ': world$' 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ] && import -window "$window" "$work/window.png" 2>/dev/null; then
    black=$(convert "$work/window.png" -gravity center -crop 40%x30%+0+0 +repage \
      -fill white +opaque black -fill black -opaque black -colorspace gray \
      -format '%[fx:1-mean]' info: 2>/dev/null || echo 0)
    if awk -v b="$black" 'BEGIN { exit !(b > 0.2 && b < 0.95) }'; then
      cp "$work/window.png" "$shot"
      echo "$shot"
      exit 0
    fi
  fi
  sleep 0.5
done
echo "terrov-world: no frame of the map within a minute" >&2
cat "$work/terrov.log" >&2
exit 1
