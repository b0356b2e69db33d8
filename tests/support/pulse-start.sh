#!/bin/sh
# Starts a private sound server with a null sink, so that ALSA "default"
# plays at a real pace without a sound card, and writes its socket's path
# to DIR/socket for the tests to read. Its HOME and runtime directory are
# private to DIR. A server this same ctest process started is kept (under
# --repeat); one left by an interrupted run is stopped first.
set -eu
dir=$1
owner=$PPID
mkdir -p "$dir"
if [ -f "$dir/pid" ]; then
  if [ "$(cat "$dir/owner" 2>/dev/null)" = "$owner" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
    exit 0
  fi
  "$(dirname "$0")/pulse-stop.sh" "$dir"
fi
rm -rf "$dir/home" "$dir/run" "$dir/socket"
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
  --use-pid-file=yes -L "module-null-sink sink_name=null" \
  -L "module-native-protocol-unix socket=$dir/run/native auth-anonymous=1" \
  --log-target="file:$dir/pulse.log"
cp "$dir/run/pulse/pid" "$dir/pid"
echo "$owner" >"$dir/owner"
echo "$dir/run/native" >"$dir/socket"
