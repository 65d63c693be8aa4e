#!/bin/sh
# Runs a test program on the session's X server or, where there is none, on a private virtual
# one. Where Xvfb is installed a window can always be had, so the program is told that one is
# required and a window that does not open fails its tests; only a machine without Xvfb runs
# them as skipped.
if [ -n "$DISPLAY" ] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# Xvfb picks a free display itself and writes its number once it takes connections: no race
# with the other virtual servers of a parallel test run, as a chosen number would have. The
# server is not reset when its last client goes: during a reset it takes no connections, and
# the next test's window would find no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ $tries -ge 600 ]; then
    echo "with_x_server.sh: the virtual X server did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$dir/display") CASCATA_TEST_NEEDS_DISPLAY=1 "$@"
