#!/bin/sh
# Starts a private Xvfb (24-bit, GLX, direct rendering through Mesa) and
# writes its display name to DIR/display for the display tests to read.
set -eu
dir=$1
mkdir -p "$dir"
rm -f "$dir/display" "$dir/pid" "$dir/number"
# Xvfb picks a free display number itself and writes it to the fd we pass;
# setsid keeps it alive when CTest reaps the setup test's process group.
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX -noreset \
  3>"$dir/number" >"$dir/xvfb.log" 2>&1 &
echo $! >"$dir/pid"
i=0
while [ ! -s "$dir/number" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
    echo "xvfb-start: Xvfb did not start; its log:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo ":$(tr -d '\n' <"$dir/number")" >"$dir/display"
echo "Xvfb running on $(cat "$dir/display")"
