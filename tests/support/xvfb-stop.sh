#!/bin/sh
# Stops the Xvfb started by xvfb-start.sh and waits until it has gone.
# Under ctest --repeat this step runs several times: the later runs find
# nothing left to stop.
dir=$1
if [ -f "$dir/pid" ]; then
  pid=$(cat "$dir/pid")
  # Only our server: a pid left by a run long ago may be someone else's now.
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "Xvfb" ]; then
    kill "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
      i=$((i + 1))
      sleep 0.1
    done
  fi
  rm -f "$dir/pid" "$dir/display" "$dir/number" "$dir/owner"
fi
exit 0
