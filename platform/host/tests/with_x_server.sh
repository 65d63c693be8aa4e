#!/bin/sh
# Runs a test program on the session's X server or, where there is none, on a private virtual
# one. When neither can be had the program runs as it is and reports its tests as skipped.
if [ -n "$DISPLAY" ] || ! command -v xvfb-run >/dev/null 2>&1; then
  exec "$@"
fi
started=$(mktemp)
rm -f "$started"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'touch "$0" && exec "$@"' "$started" "$@"
status=$?
if [ -e "$started" ]; then
  rm -f "$started"
  exit $status
fi
echo "with_x_server.sh: the virtual X server did not start" >&2
exec "$@"
