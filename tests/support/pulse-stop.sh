#!/bin/sh
# Stops the sound server started by pulse-start.sh and waits until it has gone.
dir=$1
if [ -f "$dir/pid" ]; then
  pid=$(cat "$dir/pid")
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "pulseaudio" ]; then
    kill "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
      i=$((i + 1))
      sleep 0.1
    done
  fi
  rm -f "$dir/pid" "$dir/socket" "$dir/owner"
fi
exit 0
