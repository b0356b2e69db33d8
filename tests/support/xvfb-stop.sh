#!/bin/sh
# Stops the Xvfb started by xvfb-start.sh.
dir=$1
if [ -f "$dir/pid" ]; then
  kill "$(cat "$dir/pid")" 2>/dev/null || true
  rm -f "$dir/pid" "$dir/display" "$dir/number"
fi
exit 0
