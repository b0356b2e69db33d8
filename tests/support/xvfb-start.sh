#!/bin/sh
# Starts a private Xvfb (24-bit, GLX, direct rendering through Mesa) and
# writes its display name to DIR/display for the display tests to read.
#
# CTest runs this step once per run of the fixture, or several times in a
# row under --repeat: a server this same ctest process (our parent) started
# is kept, so one server serves the run and the one stop step ends it. A
# server left behind by an earlier run that was interrupted is stopped first.
set -eu
dir=$1
owner=$PPID
mkdir -p "$dir"
if [ -f "$dir/pid" ]; then
  if [ "$(cat "$dir/owner" 2>/dev/null)" = "$owner" ] && [ -s "$dir/display" ] &&
    kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
    echo "Xvfb running on $(cat "$dir/display") (started earlier in this run)"
    exit 0
  fi
  "$(dirname "$0")/xvfb-stop.sh" "$dir"
fi
rm -f "$dir/display" "$dir/pid" "$dir/number" "$dir/owner"
# Xvfb picks a free display number itself and writes it to the fd we pass;
# setsid keeps it alive when CTest reaps the setup test's process group.
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX -noreset \
  3>"$dir/number" >"$dir/xvfb.log" 2>&1 &
echo $! >"$dir/pid"
echo "$owner" >"$dir/owner"
i=0
while [ ! -s "$dir/number" ]; do
  i=$((i + 1))
  if [ $i -gt 300 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
    echo "xvfb-start: Xvfb did not start; its log:" >&2
    cat "$dir/xvfb.log" >&2
    "$(dirname "$0")/xvfb-stop.sh" "$dir"
    exit 1
  fi
  sleep 0.1
done
echo ":$(tr -d '\n' <"$dir/number")" >"$dir/display"
echo "Xvfb running on $(cat "$dir/display")"
